#include "ZqVisa64.h"

// Only the newer library knows the application types.
ZQVISA_API int viSelectAppType(int type) { return type == ZQVI_APP_TYPE_LA ? 1 : 0; }
