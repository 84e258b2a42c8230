#include "DeviceApi.h"

#include <QLibrary>

DeviceApi::Table DeviceApi::table;

namespace {
template <typename Fn>
void resolve(QLibrary& library, const char* name, Fn& entry) {
  entry = reinterpret_cast<Fn>(library.resolve(name));
}
}  // namespace

void DeviceApi::Bind(QLibrary& library, bool primary) {
  resolve(library, "paViewerMode", table.paViewerMode);
  resolve(library, "paInit", table.paInit);
  resolve(library, "paInitExt", table.paInitExt);
  resolve(library, "paClose", table.paClose);
  resolve(library, "paDevQueryCnt", table.paDevQueryCnt);
  resolve(library, "paEnableDL_FW", table.paEnableDL_FW);
  resolve(library, "paSetSystemLogCallback", table.paSetSystemLogCallback);
  if (primary) {
    resolve(library, "Init", table.Init);
    resolve(library, "Close", table.Close);
  } else {
    table.Init = nullptr;
    table.Close = nullptr;
  }
}

void DeviceApi::Clear() { table = Table(); }

bool DeviceApi::paEnableDL_FW(bool enable) {
  return table.paEnableDL_FW ? table.paEnableDL_FW(enable) : false;
}
