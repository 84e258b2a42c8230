#pragma once

#include <cstdint>

#include "interface/ZqLARunEntryList.h"

// Exported interface of the device run library libZqLARunWL64.so: 146 plain
// C functions, declared from the entry lists. Slot exports take the host's
// slot (0 to 31) first and return their fixed failure value for a bad, free
// or controller-less slot. Nothing is thrown across the interface; memory
// passed in stays the caller's. Old names that no longer act return fixed
// results and ignore their arguments.
#define ZQLARUN_API extern "C" __attribute__((visibility("default")))

#define ZQLARUN_DECLARE_Bound(result, name, parameters) ZQLARUN_API result name parameters;
#define ZQLARUN_DECLARE_Primary(result, name, parameters) ZQLARUN_API result name parameters;
#define ZQLARUN_DECLARE_HostOnly(result, name, parameters)
#define ZQLARUN_DECLARE_BOUND(kind, result, name, parameters, arguments, missing) \
  ZQLARUN_DECLARE_##kind(result, name, parameters)
#define ZQLARUN_DECLARE_UNBOUND(result, name, parameters) ZQLARUN_API result name parameters;

ZQLARUN_BOUND_ENTRIES(ZQLARUN_DECLARE_BOUND)
ZQLARUN_UNBOUND_EXPORTS(ZQLARUN_DECLARE_UNBOUND)

#undef ZQLARUN_DECLARE_BOUND
#undef ZQLARUN_DECLARE_UNBOUND
#undef ZQLARUN_DECLARE_Bound
#undef ZQLARUN_DECLARE_Primary
#undef ZQLARUN_DECLARE_HostOnly
