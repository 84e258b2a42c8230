#include "pages/VirtualSubWindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTimer>

#include "ZqLARunCodes.h"
#include "core/PathUtil.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"
#include "pages/PageHost.h"
#include "widgets/WindowUtil.h"

VirtualSubWindow::VirtualSubWindow(int kind, QWidget* parent) : QWidget(parent), PageKind(kind) {
  for (int& s : SlotNumber) s = kNoSlot;
  setAttribute(Qt::WA_DeleteOnClose, false);
}

VirtualSubWindow::~VirtualSubWindow() = default;

PageHost* VirtualSubWindow::Host() const {
  return dynamic_cast<PageHost*>(FindMainWindow(const_cast<VirtualSubWindow*>(this)));
}

QMdiSubWindow* VirtualSubWindow::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

void VirtualSubWindow::StartCheckTimer() {
  if (!checkTimer_) {
    checkTimer_ = new QTimer(this);
    connect(checkTimer_, &QTimer::timeout, this, &VirtualSubWindow::OnCheckTimer);
  }
  checkTimer_->start(1000);
}

void VirtualSubWindow::StopCheckTimer() {
  if (checkTimer_) checkTimer_->stop();
}

void VirtualSubWindow::OnCheckTimer() {}

void VirtualSubWindow::ApplyEnvSettings(const QList<int>&) {}

bool VirtualSubWindow::IsModified() const { return modified_; }

QString VirtualSubWindow::WindowTitle() const { return FileNameOfPath(filePath_); }

bool VirtualSubWindow::SaveTransText(const QString&, int, int, int) { return false; }
bool VirtualSubWindow::SaveSampleText(const QString&, int, int, int) { return false; }
bool VirtualSubWindow::SaveMatlabFile(const QString&, int, int, int) { return false; }
bool VirtualSubWindow::SaveBinFile(const QString&, int, int, int) { return false; }
bool VirtualSubWindow::SaveTrBinFile(const QString&, int, int, int, int) { return false; }
bool VirtualSubWindow::SaveVCDFile(const QString&, int, int, int) { return false; }
qint64 VirtualSubWindow::EstimateTransFileSize(int, int) const { return 0; }
qint64 VirtualSubWindow::EstimateSampleFileSize(int, int) const { return 0; }
qint64 VirtualSubWindow::EstimateMatlabFileSize(int, int) const { return 0; }
qint64 VirtualSubWindow::EstimateBinFileSize(int, int) const { return 0; }
qint64 VirtualSubWindow::EstimateVCDFileSize(int, int) const { return 0; }

void VirtualSubWindow::ShownCursors(bool* flags) const {
  for (int i = 0; i < 26; ++i) flags[i] = false;
}

bool VirtualSubWindow::SaveReport(const SAVE_AS_OPTION&, int* status) {
  if (status) *status = 3;
  return false;
}

int VirtualSubWindow::GetProgress() const {
  const PageHost* host = Host();
  return host ? host->FileJobProgress() : 0;
}

bool VirtualSubWindow::InitPage() { return true; }

bool VirtualSubWindow::SetPageActive(bool active, bool, bool) {
  if (Active == active) return false;
  Active = active;
  return true;
}

void VirtualSubWindow::BeginFileLoad() {}

bool VirtualSubWindow::EndFileLoad() { return !NeverStored; }

bool VirtualSubWindow::CheckPageSupported(QString*, QString*) { return true; }

bool VirtualSubWindow::InitProtocolBus(bool) { return true; }

void VirtualSubWindow::BreakBackgroundThread() {}

void VirtualSubWindow::ReapplyFilterSettings() {}

int VirtualSubWindow::SaveRangeRecordCount() const { return 0; }

void VirtualSubWindow::RefreshModelId(bool) {}

void VirtualSubWindow::RequestRestoreLayout() {}

bool VirtualSubWindow::IsBusy() const { return false; }
bool VirtualSubWindow::IsWaitingForStackDso() const { return false; }
bool VirtualSubWindow::IsAteMode() const { return false; }

void VirtualSubWindow::SetFilePath(const QString& path, int pageNumber) {
  filePath_ = path;
  PageNumber = pageNumber;
  modified_ = false;
  Untitled = false;
}

void VirtualSubWindow::SetModified(bool modified) { modified_ = modified; }

void VirtualSubWindow::SetUntitledName(int pageNumber) {
  PageNumber = pageNumber;
  filePath_ = QStringLiteral("untitled%1.KWF").arg(pageNumber);
  Untitled = true;
}

void VirtualSubWindow::DisconnectSlot(int slotIndex) {
  if (slotIndex < 0 || slotIndex >= kMaxSlots || SlotNumber[slotIndex] >= kNoSlot) return;
  DisconnectDeviceSlot(SlotNumber[slotIndex], true);
  SlotNumber[slotIndex] = kNoSlot;
}

bool VirtualSubWindow::ReconnectDevice(int slotIndex, int* slotNumber, const QString& serial, bool,
                                       bool storeSerial) {
  if (slotIndex < 0 || slotIndex >= kMaxSlots || !slotNumber) return false;
  int device = -1;
  const int count = QueryDeviceCount();
  for (int i = 0; i < count && device < 0; ++i) {
    DeviceModelInfo info{};
    if (GetDeviceModelInfo(i, &info, DeviceFamily) && serial == QString::fromLatin1(info.serialNumber))
      device = i;
  }
  if (device < 0 && count > 0) device = 0;
  uint32_t slot = kNoDeviceSlot;
  const int demo = DemoModelCode > 0 ? DemoModelCode : 222;
  const bool ok = ConnectDeviceSlot(&slot, device, device < 0 ? demo : 0, DeviceFamily);
  *slotNumber = ok ? int(slot) : kNoSlot;
  SlotNumber[slotIndex] = *slotNumber;
  if (ok) SelectDeviceProtocol(int(slot), ProtocolId);
  if (storeSerial) SlotSerial[slotIndex] = serial;
  return ok;
}

void VirtualSubWindow::closeEvent(QCloseEvent* event) {
  // A save or export of this page is still writing from its data: closing
  // now would delete the page under it.
  if (Saving) {
    event->ignore();
    return;
  }
  PageHost* host = Host();
  if (host) {
    if (host->IsCurrentPageBusy()) {
      event->ignore();
      return;
    }
    if (!host->IsClosing() && IsModified() && !host->SavePageBeforeClose(SubWindow())) {
      event->ignore();
      return;
    }
    host->NotifySubWinClose();
  }
  StopCheckTimer();
  for (int i = 0; i < SlotCount && i < kMaxSlots; ++i) {
    if (SlotNumber[i] >= kNoSlot) continue;
    if (host) host->ReleaseUnusedDevice(this, SlotNumber[i]);
    DisconnectDeviceSlot(SlotNumber[i], false);
    SlotNumber[i] = kNoSlot;
  }
  if (host) host->UpdateAvailableMemory();
  event->accept();
}

bool IsKnownDemoModel(int modelCode) {
  if (modelCode <= 0 || !DeviceApi::table.paQueryDemoModel) return false;
  char name[64];
  for (int row = 0; row < 256; ++row) {
    const int32_t code = DeviceApi::table.paQueryDemoModel(row, name, DeviceFamily);
    if (code == 0) return false;
    if (code == modelCode) return true;
  }
  return false;
}

int QueryModelId(VirtualSubWindow* page, int slotIndex) {
  if (!page || slotIndex < 0 || slotIndex >= VirtualSubWindow::kMaxSlots) return -200;
  int32_t code = page->ModelCode > 0 ? page->ModelCode : -200;
  if (page->SlotNumber[slotIndex] < VirtualSubWindow::kNoSlot)
    DeviceApi::paGetInfo(page->SlotNumber[slotIndex], zqlarun::kInfoModelCode, &code);
  page->ModelCode = code;
  return code;
}
