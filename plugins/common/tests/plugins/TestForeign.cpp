// A valid shared library that is no decoder: it exports none of the entry
// points (only the common library's SetMsgInfo), so discovery skips it.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t SomethingElse(void) { return 1; }
