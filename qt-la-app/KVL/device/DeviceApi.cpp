#include "device/DeviceApi.h"

#include <QLibrary>

DeviceApi::Table DeviceApi::table;

const char* const DeviceApi::kEntryNames[DeviceApi::kEntryCount] = {
#define ZQ_DEVICE_API_NAME(kind, result, name, parameters, arguments, missing) #name,
    ZQLARUN_BOUND_ENTRIES(ZQ_DEVICE_API_NAME)
#undef ZQ_DEVICE_API_NAME
};

namespace {

enum class EntryKind { Bound, Primary, HostOnly };

template <typename Fn>
void resolve(QLibrary& library, const char* name, Fn& entry) {
  entry = reinterpret_cast<Fn>(library.resolve(name));
}

template <typename Fn>
void* untyped(Fn entry) {
  return reinterpret_cast<void*>(entry);
}

}  // namespace

void DeviceApi::Bind(QLibrary& library, bool primary) {
#define ZQ_DEVICE_API_BIND(kind, result, name, parameters, arguments, missing) \
  if (primary || EntryKind::kind != EntryKind::Primary)                        \
    resolve(library, #name, table.name);                                       \
  else                                                                         \
    table.name = nullptr;
  ZQLARUN_BOUND_ENTRIES(ZQ_DEVICE_API_BIND)
#undef ZQ_DEVICE_API_BIND
}

void DeviceApi::Clear() { table = Table(); }

void* DeviceApi::Entry(int i) {
  void* const entries[kEntryCount] = {
#define ZQ_DEVICE_API_UNTYPED(kind, result, name, parameters, arguments, missing) untyped(table.name),
      ZQLARUN_BOUND_ENTRIES(ZQ_DEVICE_API_UNTYPED)
#undef ZQ_DEVICE_API_UNTYPED
  };
  return i >= 0 && i < kEntryCount ? entries[i] : nullptr;
}

#define ZQ_DEVICE_API_FORWARDER(kind, result, name, parameters, arguments, missing) \
  result DeviceApi::name parameters { return table.name ? table.name arguments : missing; }
ZQLARUN_BOUND_ENTRIES(ZQ_DEVICE_API_FORWARDER)
#undef ZQ_DEVICE_API_FORWARDER
