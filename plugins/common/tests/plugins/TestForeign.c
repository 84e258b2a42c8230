/* A valid shared library that is no decoder: it exports none of the entry
 * points (only the common library's SetMsgInfo), so discovery skips it.
 * Written in C so that the interface header is compiled as C as well. */
#include "DecoderPluginApi.h"

ZQ_PLUGIN_EXPORT int32_t SomethingElse(void) { return (int32_t)sizeof(_PLUGINCFG); }
