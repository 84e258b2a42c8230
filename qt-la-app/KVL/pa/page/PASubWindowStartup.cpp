// Start-up of a protocol-analyzer page: the options the device offers, the
// settings store built from them, the protocol selection and its defaults,
// the firmware id handed to the tool bar, and the page title.
#include "pa/page/PASubWindow.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QtEndian>
#include <vector>

#include "device/DeviceDiscovery.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/page/PAOptionDiscovery.h"
#include "pa/page/PAProtocolPicker.h"

namespace {

constexpr int kParamBytes = 40960;
constexpr int kFilterBytes = 32768;
// The device word the store writes into every settings record of a page
// on a demonstration model.
constexpr int kDemoDeviceWord = 16;

}  // namespace

bool PASubWindow::InitPage() {
  delete store_;
  store_ = nullptr;
  operatingMode_ = 0;
  const int slot = SlotNumber[0];
  QList<PAOptionDiscovery::Option> options = PageKind == KindPa
                                                 ? PAOptionDiscovery::QueryAnalyzerOptions(slot)
                                                 : PAOptionDiscovery::QueryZiziderovOptions(slot, nullptr);
  store_ = new PAProtocolSettingStore(context_, options.size());
  for (int i = 0; i < options.size(); ++i) {
    store_->SetId(i, options.at(i).id);
    store_->SetName(i, options.at(i).name);
  }
  store_->SetStamp(DemoModelCode > 0 ? kDemoDeviceWord : 0);
  // The status bar follows the page's once-a-second check, also when the
  // main window could not finish the device's set-up.
  StartCheckTimer();

  // A device that lists no options at all (the demonstration models) has
  // nothing to check the page's protocol against: the page keeps it, so
  // that its page files still open there.
  if (options.isEmpty()) return true;
  const bool found = store_->IndexOf(int(ProtocolId)) >= 0;
  bool proceed = found;
  if (found && (!context_->IsReady() || context_->ProtocolId() != int(ProtocolId))) {
    // The main window selects the protocol before; a reconnection may not have.
    SelectProtocol(context_, int(ProtocolId));
  } else if (!found) {
    ProtocolId = uint(store_->IdAt(0));
    proceed = SelectProtocol(context_, int(ProtocolId));
  }
  if (proceed) {
    ApplyDefaultParameters();
    // The current table is table 0 after a start-up.
    QByteArray filter(kFilterBytes, '\0');
    const int size = context_->GetFilterData(filter.data(), filter.size(), 0);
    if (size > 0) store_->SaveFilter(int(ProtocolId), filter.constData(), size, 0);
    StoreStatItems();
    const int index = store_->IndexOf(int(ProtocolId));
    protocolLabel_->setText(index >= 0 ? store_->NameAt(index) : QStringLiteral("------"));
    // The result windows follow the protocol's tables and their labels.
    RebuildResultWindows();
  }
  return found;
}

QString PASubWindow::WindowTitle() const {
  // Linux paths separate at "/" only; a backslash is part of a file name.
  const QString name = FilePath().split(QLatin1Char('/')).last();
  return QStringLiteral("%1-%2%3").arg(tr("Protocol Analyzer"), name,
                                       IsModified() ? QStringLiteral("*") : QString());
}

bool PASubWindow::SelectProtocol(PAProtocolContext* context, int protocolId) {
  const int views = context ? context->SelectProtocol(protocolId) : 0;
  if (views == 0) return false;
  tableCount_ = views;
  if (views == 1) {
    singleTable_ = true;
    emit sig_TableView_Show(1);
  } else {
    singleTable_ = false;
    emit sig_TableView_Show(0);
  }
  if (context == context_) SetCurrProtocolFieldInfo();
  QStringList names;
  if (views == 2) context->GetViewNames(2, &names);
  emit sig_ChangeWindowMenu(names);
  return true;
}

bool PASubWindow::SelectContextProtocol() { return SelectProtocol(context_, int(ProtocolId)); }

bool PASubWindow::RunProtocolPicker() {
  if (!store_) return false;
  PAProtocolPicker picker(*store_, int(ProtocolId), this);
  if (picker.exec() != QDialog::Accepted || picker.SelectedId() == 0) return false;
  const int id = picker.SelectedId();
  if (SlotNumber[0] < kNoSlot) SelectDeviceProtocol(SlotNumber[0], uint32_t(id));
  ChangeProtocol(id);
  return true;
}

bool PASubWindow::ChangeProtocol(int id) {
  ProtocolId = uint(id);
  const bool selected = SelectContextProtocol();
  if (selected && store_ && !store_->Has(id)) ApplyDefaultParameters();
  const int index = store_ ? store_->IndexOf(id) : -1;
  protocolLabel_->setText(index >= 0 ? store_->NameAt(index) : QStringLiteral("------"));
  RebuildResultWindows();
  SetModified(true);
  if (QMdiSubWindow* sub = SubWindow()) sub->setWindowTitle(WindowTitle());
  return selected;
}

bool PASubWindow::ApplyDefaultParameters() {
  std::vector<uint8_t> record(kParamBytes);
  const int size = qMin(context_->GetParam(record.data(), kParamBytes), kParamBytes);
  // Every record starts with the 408-byte common header.
  if (size < 300 || !store_) return true;
  qToLittleEndian<quint16>(1600, &record[10]);
  qToLittleEndian<quint16>(1600, &record[12]);
  record[292] = 1;
  qToLittleEndian<qint32>(50, &record[296]);
  record[28] = 0;
  store_->Save(int(ProtocolId), record.data(), size);
  return true;
}

bool PASubWindow::StoreStatItems() {
  if (!store_) return true;
  for (int view = 0; view < 2; ++view)
    store_->SetStatList(int(ProtocolId), context_->GetStatItems(view), view);
  return true;
}

bool PASubWindow::LoadStatItems() {
  if (!store_) return true;
  for (int view = 0; view < 2; ++view) {
    if (QList<PTC_STAT*>* list = context_->GetStatItems(view))
      store_->CopyStatList(int(ProtocolId), list, view);
  }
  return true;
}

int PASubWindow::FirmwareWaveformMode(uint id, bool secondary) {
  switch (id) {
    case 330:
    case 850:
    case 860:
    case 1890:
    case 2000:
    case 2530:
    case 2532:
    case 2533:
    case 2534:
    case 3030:
      return secondary ? 0 : 2;
    case 310:
    case 320:
    case 340:
      return secondary ? 1 : 0;
    default:
      return 0;
  }
}

void PASubWindow::SetFWID(uint dwID, bool fSecondary) {
  ProtocolId = dwID;
  waveformMode_ = FirmwareWaveformMode(dwID, fSecondary);
}

void PASubWindow::SetFWID(uint dwID) { SetFWID(dwID, false); }
