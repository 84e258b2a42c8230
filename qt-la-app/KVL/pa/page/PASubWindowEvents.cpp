// The page's once-a-second check: a device that went away is noticed and
// its slot freed, and it is connected again once it is back when the
// Options allow it.
#include "pa/page/PASubWindow.h"

#include <QTimer>

#include "core/EnvSettings.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"
#include "pa/framework/PAProtocolContext.h"

namespace {

constexpr int kAutoReconnectOption = 10;

std::function<void()>& LibraryReload() {
  static std::function<void()> reload;
  return reload;
}

bool AnySlotInUse() {
  for (uint8_t used : DeviceSlotInUse)
    if (used) return true;
  return false;
}

}  // namespace

void PASubWindow::SetDeviceLibraryReload(std::function<void()> reload) {
  LibraryReload() = std::move(reload);
}

void PASubWindow::OnCheckTimer() {
  if (SlotNumber[0] < kNoSlot) {
    if (DeviceApi::paIsConnectDev(SlotNumber[0]) < 0) {
      onCaptureStopCheck(false);
      reconnectSerial_ = SlotSerial[0];
      DisconnectDeviceSlot(SlotNumber[0], true);
      SlotNumber[0] = kNoSlot;
    }
  } else if (!reconnectSerial_.isEmpty() && GetEnvSetting(kAutoReconnectOption).toInt() != 0) {
    TryReconnect();
  }
  // While a run is on, its own once-a-second check refreshes the bar (and
  // checks the run's limits, which must not run twice a second).
  if (!capture_) UpdateStatusBar();
}

void PASubWindow::TryReconnect() {
  int device = -1;
  const int count = QueryDeviceCount();
  for (int i = 0; i < count && device < 0; ++i) {
    DeviceModelInfo info{};
    if (GetDeviceModelInfo(i, &info, DeviceFamily) &&
        reconnectSerial_ == QString::fromLatin1(info.serialNumber, int(qstrnlen(info.serialNumber, 32))))
      device = i;
  }
  if (device < 0) return;
  uint32_t slot = kNoDeviceSlot;
  if (!ConnectDeviceSlot(&slot, device, 0, DeviceFamily)) return;
  if (SelectDeviceProtocol(int(slot), ProtocolId)) {
    SlotNumber[0] = int(slot);
    SlotSerial[0] = reconnectSerial_;
    reconnectSerial_.clear();
    SelectContextProtocol();
    InitPage();
    return;
  }
  DisconnectDeviceSlot(int(slot), false);
  // The library is unloaded and loaded again only when no other page
  // holds a device: their slots would go with it. The next tick retries.
  if (AnySlotInUse()) return;
  if (LibraryReload()) {
    LibraryReload()();
    return;
  }
  CloseDeviceLibrary();
  InitDeviceLibrary();
}
