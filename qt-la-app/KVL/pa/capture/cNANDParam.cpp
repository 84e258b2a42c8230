#include "pa/capture/cNANDParam.h"

#include <cstring>

void cNANDParam::Clear() { std::memset(&custCh, 0, sizeof custCh); }
