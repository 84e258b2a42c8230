// Device binding of pages: connecting a page's device slots (real devices
// or a demonstration model), selecting its protocol, releasing devices when
// a page closes and binding every page again after a system resume.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"
#include "app/KVLMainWindow.h"
#include "app/cDeviceManager.h"
#include "core/logging/cSystemLog.h"
#include "pages/PageKindRegistry.h"
#include "pages/VirtualSubWindow.h"
#include "ui_KVLMainWindow.h"

namespace {

constexpr int kDefaultDemoModel = 222;
constexpr int kProtocolAttempts = 5;
constexpr uint32_t kDeviceDefaultProtocol = 18;

QString SerialOf(const DeviceModelInfo& info) {
  return QString::fromLatin1(info.serialNumber, int(qstrnlen(info.serialNumber, sizeof info.serialNumber)));
}

}  // namespace

bool KVLMainWindow::ConnectPageDevices(QMdiSubWindow* sub, int pageIndex, int kind, bool fromFile) {
  const bool newPx = pageIndex == -1 && kind == 3;
  const bool loadPx = fromFile && kind == 3 && pageIndex >= 0;
  auto log = [&](const char* text, int line) {
    if (newPx || loadPx) WriteSystemLog(3, text, line);
  };
  if (newPx) log("Connecting to device for new Ziziderov Analyzer page", __LINE__);
  if (loadPx) log("Connecting to device while loading Ziziderov Analyzer file", __LINE__);
  auto* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  if (!page) return false;
  cDeviceManager* dm = deviceManager_.get();

  int boundDevice = -1;  // device index of slot 0, -1 for a demo binding
  int demoModel = 0;
  if (pageIndex == -1) {
    const PageKindInfo* info = PageKindRegistry::Instance().Find(kind);
    page->ProtocolId = info ? info->defaultProtocolId : 0;
    if (dm->SelectedCount == 0 || dm->DemoMode) {
      page->SlotSerial[0].clear();
      page->DeviceItem13 = 16;
      InstrumentFound = false;
      demoModel = page->DemoModelCode != 0 ? page->DemoModelCode : kDefaultDemoModel;
      uint32_t slot = kNoDeviceSlot;
      const bool ok = ConnectDeviceSlot(&slot, -1, demoModel, DeviceFamily);
      page->SlotNumber[0] = int(slot);
      if (!ok) {
        log("Failed to start demo mode", __LINE__);
        return false;
      }
      page->DemoModelCode = demoModel;
      SelectDeviceProtocol(int(slot), 300);
      log("Demo mode started", __LINE__);
    } else {
      for (int i = 0; i < dm->SelectedCount && i < VirtualSubWindow::kMaxSlots; ++i) {
        page->SlotSerial[i].clear();
        page->DeviceItem13 = 16;
        int j = 0;
        for (int r = 0; r < dm->DeviceCount && r < cDeviceManager::MaxDevices; ++r) {
          if (dm->Devices[r].deviceIndex + 1 == dm->Selected[i]) {
            j = r;
            break;
          }
        }
        const DeviceModelInfo& record = dm->Devices[j];
        page->SlotSerial[i] = SerialOf(record);
        page->DeviceItem5 = record.usbLinkType;
        page->DeviceItem13 = record.modelFlags;
        InstrumentFound = true;
        uint32_t slot = kNoDeviceSlot;
        const bool ok = ConnectDeviceSlot(&slot, record.deviceIndex, 0, DeviceFamily);
        page->SlotNumber[i] = int(slot);
        if (!ok) {
          log("Failed to connect to physical device", __LINE__);
          return false;
        }
        if (i == 0) boundDevice = record.deviceIndex;
      }
      log("USB device connected", __LINE__);
    }
  } else {
    if (dm->DeviceCount == 0 || dm->DemoMode) {
      InstrumentFound = false;
      demoModel = page->DemoModelCode > 0 && IsKnownDemoModel(page->DemoModelCode) ? page->DemoModelCode
                                                                                   : kDefaultDemoModel;
      if (fromFile && page->SlotNumber[0] < VirtualSubWindow::kNoSlot)
        DisconnectDeviceSlot(page->SlotNumber[0], false);
      uint32_t slot = kNoDeviceSlot;
      const bool ok = ConnectDeviceSlot(&slot, -1, demoModel, DeviceFamily);
      page->SlotNumber[0] = int(slot);
      if (!ok) return false;
      page->DemoModelCode = demoModel;
    } else {
      const int n = qMin(qMin(dm->DeviceCount, page->SlotCount), int(VirtualSubWindow::kMaxSlots));
      for (int i = 0; i < n; ++i) {
        int r = dm->FindDeviceBySerial(page->FileSerial[i]);
        if (r < 0) r = i;
        if (fromFile && page->SlotNumber[i] < VirtualSubWindow::kNoSlot)
          DisconnectDeviceSlot(page->SlotNumber[i], false);
        uint32_t slot = kNoDeviceSlot;
        const bool ok = ConnectDeviceSlot(&slot, dm->Devices[r].deviceIndex, 0, DeviceFamily);
        page->SlotNumber[i] = int(slot);
        if (!ok) return false;
        page->SlotSerial[i] = SerialOf(dm->Devices[r]);
        page->DeviceItem5 = dm->Devices[r].usbLinkType;
        page->DeviceItem13 = dm->Devices[r].modelFlags;
        if (i == 0) boundDevice = dm->Devices[r].deviceIndex;
      }
      InstrumentFound = true;
      dm->SelectedCount = n;
      page->SlotCount = n;
    }
  }

  bool selected = RestorePending;
  for (int attempt = 0; !selected && attempt < kProtocolAttempts; ++attempt) {
    selected = true;
    for (int i = 0; i < dm->SelectedCount && i < VirtualSubWindow::kMaxSlots; ++i) {
      if (!SelectDeviceProtocol(page->SlotNumber[i], page->ProtocolId)) {
        selected = false;
        break;
      }
    }
    if (selected || attempt + 1 == kProtocolAttempts) break;
    DisconnectDeviceSlot(page->SlotNumber[0], false);
    QueryDeviceCount();
    uint32_t slot = kNoDeviceSlot;
    const bool again = ConnectDeviceSlot(&slot, boundDevice, boundDevice < 0 ? demoModel : 0, DeviceFamily);
    page->SlotNumber[0] = int(slot);
    if (!again) return false;
  }
  log(selected ? "Protocol selected" : "Failed to select protocol", __LINE__);

  if (selected && !page->InitProtocolBus(fromFile))
    log("Failed to initialize bus for the selected protocol", __LINE__);
  log(selected ? "Device connection complete" : "Failed to complete device connection setup", __LINE__);
  return selected;
}

void KVLMainWindow::ReleaseUnusedDevice(VirtualSubWindow* page, int slotNumber) {
  if (Closing || DeviceApi::table.paIsConnectDev == nullptr || DeviceApi::paIsConnectDev(slotNumber) < 0)
    return;
  if (!page) {
    SelectDeviceProtocol(slotNumber, kDeviceDefaultProtocol);
    return;
  }
  for (int b = 0; b < deviceManager_->DeviceCount && b < VirtualSubWindow::kMaxSlots; ++b) {
    bool heldElsewhere = false;
    for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList()) {
      auto* other = qobject_cast<VirtualSubWindow*>(sub->widget());
      if (other && other != page && other->SlotNumber[b] == slotNumber) heldElsewhere = true;
    }
    if (!heldElsewhere) SelectDeviceProtocol(slotNumber, kDeviceDefaultProtocol);
  }
}

bool KVLMainWindow::ReconnectAfterResume() {
  bool anyBound = false;
  const QList<QMdiSubWindow*> subs = ui_->mdiArea->subWindowList();
  for (QMdiSubWindow* sub : subs) {
    auto* page = qobject_cast<VirtualSubWindow*>(sub->widget());
    if (!page) continue;
    for (int i = 0; i < page->SlotCount && i < VirtualSubWindow::kMaxSlots; ++i) {
      if (page->SlotNumber[i] == VirtualSubWindow::kNoSlot) continue;
      page->DisconnectSlot(i);
      anyBound = true;
    }
  }
  if (!anyBound) {
    emit sig_ForceStop();
    return true;
  }
  CloseDeviceLibrary();
  bool result = false;
  if (InitDeviceLibrary()) {
    for (QMdiSubWindow* sub : subs) {
      auto* page = qobject_cast<VirtualSubWindow*>(sub->widget());
      if (!page) continue;
      for (int j = 0; j < page->SlotCount && j < VirtualSubWindow::kMaxSlots; ++j) {
        int slot = page->SlotNumber[j];
        page->ReconnectDevice(j, &slot, page->SlotSerial[j], true, false);
        if (slot != VirtualSubWindow::kNoSlot) result = true;
      }
    }
  }
  emit sig_ForceStop();
  return result;
}
