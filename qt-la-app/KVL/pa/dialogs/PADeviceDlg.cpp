#include "pa/dialogs/PADeviceDlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"
#include "pa/page/PASubWindow.h"
#include "pages/VirtualSubWindow.h"

namespace {

constexpr int kRefreshMs = 3000;
// After a disconnect the device needs a moment before it can be taken again.
constexpr int kDisconnectSettleMs = 1000;

bool IsHiddenModel(int modelCode) { return modelCode == 304 || modelCode == 305; }

bool IsHiddenDemoModel(int modelCode) {
  return (modelCode >= 120 && modelCode <= 122) || (modelCode >= 320 && modelCode <= 334);
}

QString Text(const char* source) { return QCoreApplication::translate("PADeviceDlg", source); }

}  // namespace

PADeviceDlg::PADeviceDlg(bool chooseProtocol, QMdiSubWindow* subWindow)
    : QDialog(subWindow), chooseProtocol(chooseProtocol), subWindow(subWindow) {
  if (subWindow) page = qobject_cast<VirtualSubWindow*>(subWindow->widget());
  BuildForm();
  refreshTimer = new QTimer(this);
  refreshTimer->start(kRefreshMs);
  on_reflashButton_clicked();
  connect(deviceTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &PADeviceDlg::on_SelectRow);
  if (deviceTable->rowCount() > 0) deviceTable->selectRow(preselectRow < 0 ? 0 : preselectRow);
  connect(refreshTimer, &QTimer::timeout, this, &PADeviceDlg::on_reflashButton_clicked);
}

PADeviceDlg::~PADeviceDlg() { delete refreshTimer; }

void PADeviceDlg::BuildForm() {
  setObjectName("PADeviceDlg");
  resize(512, 243);
  setFixedSize(512, 243);
  setWindowIcon(QIcon(":/icon/res/XWT_Connect.png"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName("verticalLayout");

  deviceTable = new QTableWidget(this);
  deviceTable->setObjectName("deviceTable");
  deviceTable->setColumnCount(3);
  deviceTable->setHorizontalHeaderLabels({Text("Device"), Text("Serial Number"), Text("Status")});
  deviceTable->setMinimumWidth(491);
  QFont font("Arial", 10);
  font.setBold(false);
  deviceTable->setFont(font);
  deviceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  deviceTable->setSelectionMode(QAbstractItemView::SingleSelection);
  deviceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  deviceTable->setShowGrid(true);
  deviceTable->horizontalHeader()->setDefaultSectionSize(130);
  deviceTable->horizontalHeader()->setHighlightSections(false);
  deviceTable->verticalHeader()->hide();
  deviceTable->verticalHeader()->setMinimumSectionSize(19);
  deviceTable->verticalHeader()->setDefaultSectionSize(20);
  verticalLayout->addWidget(deviceTable);

  auto* horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName("horizontalLayout");
  connectButton = new QPushButton(Text("Connect"), this);
  connectButton->setObjectName("connectButton");
  reflashButton = new QPushButton(Text("Refresh"), this);
  reflashButton->setObjectName("reflashButton");
  cancelButton = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), Text("Cancel"), this);
  cancelButton->setObjectName("cancelButton");
  for (QPushButton* button : {connectButton, reflashButton, cancelButton}) {
    button->setMinimumWidth(80);
    button->setAutoDefault(false);
  }
  horizontalLayout->addWidget(connectButton);
  horizontalLayout->addWidget(reflashButton);
  horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  horizontalLayout->addWidget(cancelButton);
  verticalLayout->addLayout(horizontalLayout);

  setWindowTitle(Text("Device List"));
  QMetaObject::connectSlotsByName(this);
}

void PADeviceDlg::on_reflashButton_clicked() {
  devices.clear();
  const int n = qMax(0, QueryDeviceAndDemoCount());
  deviceTable->setRowCount(n);
  int row = 0;
  for (int j = 0; j < n; ++j) {
    DeviceModelInfo info{};
    if (!GetDeviceModelInfo(j, &info, DeviceFamily)) continue;
    info.modelName[sizeof(info.modelName) - 1] = '\0';
    info.serialNumber[sizeof(info.serialNumber) - 1] = '\0';
    if (IsHiddenModel(info.modelCode)) continue;
    QString serial;
    if (info.deviceIndex < 0) {
      if (IsHiddenDemoModel(info.modelCode)) continue;
      serial = Text("Demo Mode");
    } else {
      serial = QString::fromLatin1(info.serialNumber);
    }
    QString status;
    if (DeviceApi::paIsDevUsed(info.deviceIndex)) {
      info.spare = 1;
      status = Text("In use");
      if (preselectRow == -1) preselectRow = row;
    } else {
      info.spare = 0;
      status = Text("Ready");
    }
    const QString texts[3] = {QString::fromLatin1(info.modelName), serial, status};
    for (int c = 0; c < 3; ++c) {
      QTableWidgetItem* item = deviceTable->item(row, c);
      if (!item) {
        item = new QTableWidgetItem;
        deviceTable->setItem(row, c, item);
      }
      item->setText(texts[c]);
    }
    devices.append(info);
    ++row;
  }
  deviceTable->setRowCount(row);
  const bool demo = !page || page->DemoModelCode > 0 || page->SlotNumber[0] >= VirtualSubWindow::kNoSlot;
  connectButton->setText(demo ? Text("Connect") : Text("Disconnect"));
}

void PADeviceDlg::on_connectButton_clicked() {
  if (chooseProtocol)
    ConnectAndChooseProtocol();
  else
    ConnectForPage();
  on_reflashButton_clicked();
  on_SelectRow();
}

void PADeviceDlg::on_deviceTable_itemDoubleClicked(QTableWidgetItem*) { on_connectButton_clicked(); }

void PADeviceDlg::on_cancelButton_clicked() { reject(); }

void PADeviceDlg::on_deviceTable_doubleClicked(const QModelIndex&) {}

void PADeviceDlg::on_SelectRow() {
  const int row = deviceTable->currentRow();
  const bool inUse = row >= 0 && row < devices.size() && devices.at(row).spare == 1;
  connectButton->setText(inUse ? Text("Disconnect") : Text("Connect"));
}

bool PADeviceDlg::DisconnectWhenInUse(DeviceModelInfo* info, bool flag) {
  if (!DeviceApi::paIsDevUsed(info->deviceIndex) || page->SlotNumber[0] >= VirtualSubWindow::kNoSlot)
    return false;
  DisconnectDeviceSlot(page->SlotNumber[0], flag);
  page->SlotNumber[0] = VirtualSubWindow::kNoSlot;
  page->StopCheckTimer();
  QThread::msleep(kDisconnectSettleMs);
  page->SlotNumber[0] = VirtualSubWindow::kNoSlot;
  info->spare = 0;
  return true;
}

bool PADeviceDlg::ConnectPageSlot(DeviceModelInfo* info) {
  uint32_t slot = kNoDeviceSlot;
  if (!ConnectDeviceSlot(&slot, info->deviceIndex, info->modelCode, DeviceFamily)) return false;
  page->SlotNumber[0] = static_cast<int>(slot);
  DeviceApi::paSetWatchDog(page->SlotNumber[0], 1);
  page->SlotSerial[0] = QString::fromLatin1(info->serialNumber);
  info->spare = 1;
  return true;
}

void PADeviceDlg::ConnectForPage() {
  const int row = deviceTable->currentRow();
  if (!page || row < 0 || row >= devices.size()) return;
  DeviceModelInfo& info = devices[row];
  page->ProtocolId = 300;
  if (DisconnectWhenInUse(&info, false)) return;
  if (!ConnectPageSlot(&info)) return;
  page->DeviceItem13 = info.modelFlags;
  page->DeviceItem5 = info.usbLinkType;
  if (SelectDeviceProtocol(page->SlotNumber[0], page->ProtocolId)) {
    page->InitPage();
    page->StartCheckTimer();
    DeviceApi::paSetSampleRate(page->SlotNumber[0], 200000000);
    DeviceApi::paSetTimeOutValue(page->SlotNumber[0], 500);
    accept();
  }
}

void PADeviceDlg::ConnectAndChooseProtocol() {
  const int row = deviceTable->currentRow();
  if (!page || row < 0 || row >= devices.size()) return;
  DeviceModelInfo& info = devices[row];
  if (DisconnectWhenInUse(&info, true)) return;
  if (!ConnectPageSlot(&info)) return;
  auto* paPage = qobject_cast<PASubWindow*>(page);
  if (paPage) paPage->DeviceName = QString::fromLatin1(info.modelName);
  page->DeviceItem13 = info.modelFlags;
  if (!SelectDeviceProtocol(page->SlotNumber[0], page->ProtocolId)) return;
  auto selectAndInit = [&] {
    if (paPage) paPage->SelectContextProtocol();
    page->InitPage();
    page->StartCheckTimer();
  };
  selectAndInit();
  hide();
  if (paPage && !paPage->RunProtocolPicker()) {
    reject();
    return;
  }
  selectAndInit();
  // The main window retranslates its texts and title on this event.
  if (QWidget* top = page->window()) QCoreApplication::postEvent(top, new QEvent(QEvent::LanguageChange));
  accept();
}
