#include "app/cStartupThread.h"

#include <QThread>

#include "app/KVLMainWindow.h"
#include "app/cDeviceManager.h"

cStartupThread::cStartupThread(KVLMainWindow* window, int delayMs) : window_(window), delayMs_(delayMs) {}

void cStartupThread::process() {
  QThread::msleep(static_cast<unsigned long>(delayMs_));
  cDeviceManager* devices = window_->deviceManager();
  int first = -1;
  for (int i = 0; i < cDeviceManager::MaxSelected; ++i) {
    if (devices->Selected[i] != 0) {
      first = i;
      break;
    }
  }
  if (first < 0) {
    devices->DeviceCount = 1;
    devices->FirstPresent = 0;
    devices->DemoMode = true;
    emit sig_ShowStartupText(tr("Demo mode"));
  } else {
    devices->FirstPresent = first;
    devices->DemoMode = false;
    const int count = qMin(devices->DeviceCount, cDeviceManager::MaxDevices);
    for (int i = 0; i < count; ++i)
      emit sig_ShowStartupText(tr("Device#%1 %2-%3")
                                   .arg(i + 1)
                                   .arg(devices->Devices[i].modelName, devices->Devices[i].serialNumber));
  }
  emit sig_OnStartupBuild();
  while (!window_->WindowShown) QThread::msleep(10);
  emit finished();
  QThread::currentThread()->quit();
}
