#include "app/cDeviceManager.h"

#include "app/cMultiDevDlg.h"
#include "core/logging/cSystemLog.h"

#include <QMessageBox>

#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"

int QueriedDeviceFamily = 1;

namespace {

// The family whose model table knows device i: 2, else 1, else the packet
// analyzers' 11; 0 when none does.
int AnsweringFamily(int i) {
  DeviceModelInfo probe{};
  for (int family : {2, 1, 11})
    if (GetDeviceModelInfo(i, &probe, family)) return family;
  return 0;
}

}  // namespace

cDeviceManager::cDeviceManager(QObject* parent) : QObject(parent) {}

bool cDeviceManager::LastConnectResult(QString* message) {
  const bool failed = LastConnectFailed;
  if (message) *message = LastConnectMessage;
  LastConnectFailed = false;
  LastConnectMessage.clear();
  return failed;
}

void cDeviceManager::ClearSerialFilter() { SerialFilter.clear(); }

bool cDeviceManager::SelectDevicesBySerial(const QStringList& requested) {
  const int count = QueryDeviceCount();
  if (count <= 0) return false;
  DemoMode = false;
  for (int i = 0; i < count; ++i) {
    const int family = AnsweringFamily(i);
    if (family != 0) QueriedDeviceFamily = family;
  }
  // A stack of several analyzers takes only stack-capable ones.
  QStringList found;
  for (int i = 0; i < count; ++i) {
    DeviceModelInfo info{};
    if (!GetDeviceModelInfo(i, &info, QueriedDeviceFamily)) continue;
    if (requested.size() > 1 && info.modelOption == 0) continue;
    found << QString::fromLatin1(info.serialNumber,
                                 int(qstrnlen(info.serialNumber, sizeof info.serialNumber)));
  }
  if (requested.isEmpty()) {
    SerialFilter = found.isEmpty() ? QStringList() : QStringList{found.first()};
    return true;
  }
  for (const QString& serial : requested)
    if (!found.contains(serial)) return false;
  SerialFilter = requested;
  return true;
}

int cDeviceManager::FindDeviceBySerial(const QString& serial) const {
  for (int i = 0; i < DeviceCount && i < MaxDevices; ++i) {
    if (QString::fromLatin1(Devices[i].serialNumber, int(qstrnlen(Devices[i].serialNumber, 32))) == serial)
      return i;
  }
  return -1;
}

int cDeviceManager::DeviceIndexAt(int i) const {
  return i >= 0 && i < DeviceCount && i < MaxDevices ? Devices[i].deviceIndex : 0;
}

namespace {

void WarnDemoMode(bool interactive) {
  if (!interactive) return;
  QMessageBox::warning(nullptr, QObject::tr("Warning"),
                       QObject::tr("Instrument not found, this program will continue in DEMO mode!"),
                       QMessageBox::Ok);
}

QString SerialOf(const DeviceModelInfo& info) {
  return QString::fromLatin1(info.serialNumber, int(qstrnlen(info.serialNumber, sizeof info.serialNumber)));
}

}  // namespace

int QueryDevicesForPage(cDeviceManager* manager, bool interactive, bool checkStack) {
  if (!manager) return 0;
  const int count = qMin(QueryDeviceCount(), cDeviceManager::MaxDevices);
  manager->DeviceCount = 1;
  for (int& s : manager->Selected) s = 0;
  if (count <= 0) {
    manager->DemoMode = true;
    WarnDemoMode(interactive);
    manager->SelectedCount = 0;
    return 1;
  }
  manager->DemoMode = false;

  for (int i = 0; i < count; ++i) {
    const int family = AnsweringFamily(i);
    if (family != 0) QueriedDeviceFamily = family;
  }
  int k = 0;
  for (int i = 0; i < count; ++i) {
    DeviceModelInfo info{};
    if (!GetDeviceModelInfo(i, &info, QueriedDeviceFamily)) continue;
    manager->Devices[k] = info;
    if (k < cDeviceManager::MaxSelected) manager->Selected[k] = i + 1;
    ++k;
  }
  manager->SelectedCount = qMin(k, int(cDeviceManager::MaxSelected));
  if (k == 0) {
    manager->DemoMode = true;
    WarnDemoMode(interactive);
    return 1;
  }
  manager->DeviceCount = k;
  if (k == 1 || !interactive) return manager->SelectedCount;

  // Several devices and a person waiting: one device or a stack of two.
  cMultiDevDlg dialog(k, manager->Devices, checkStack);
  manager->DeviceCount = manager->SelectedCount = k;
  if (manager->SerialFilter.isEmpty()) {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    for (int& s : manager->Selected) s = 0;
    manager->SelectedCount = 0;
    if (accepted) {
      for (int r : dialog.GetSelectedDevices()) {
        if (manager->SelectedCount >= cDeviceManager::MaxSelected) break;
        manager->Selected[manager->SelectedCount++] = manager->Devices[r].deviceIndex + 1;
      }
    }
    return manager->SelectedCount;
  }
  // A remote request names its devices by serial number.
  for (int& s : manager->Selected) s = 0;
  manager->SelectedCount = 0;
  manager->LastConnectFailed = false;
  for (const QString& serial : manager->SerialFilter) {
    for (int j = 0; j < k; ++j) {
      if (SerialOf(manager->Devices[j]) != serial) continue;
      if (manager->SelectedCount < cDeviceManager::MaxSelected)
        manager->Selected[manager->SelectedCount++] = manager->Devices[j].deviceIndex + 1;
      break;
    }
  }
  if (manager->SelectedCount > 1 && checkStack) {
    QString message;
    const int result = dialog.CheckStackConnection(manager->SerialFilter, 20000, &message);
    if (result == 1) {
      manager->LastConnectFailed = true;
      manager->LastConnectMessage = message;
      for (int& s : manager->Selected) s = 0;
      manager->SelectedCount = 0;
    } else if (result == 2) {
      WriteSystemLog(
          3, "*FILE:ADDPAGE LA -SN: stack connection check not available, page opened without checking",
          __LINE__);
    }
  }
  return manager->SelectedCount;
}
