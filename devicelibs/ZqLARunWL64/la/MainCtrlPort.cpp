#include "la/MainCtrlPort.h"

#include <QThread>
#include <algorithm>
#include <cstring>

#include "ModelTable.h"
#include "cMainCtrl.h"
#include "cPktDevBinding.h"
#include "params/cMsoCtrl.h"

QMutex& MainCtrlPort::DeviceLock() { return controller_.DeviceLock(); }

int MainCtrlPort::Family() const { return controller_.FamilyCode(); }

bool MainCtrlPort::LaModeFirmware() { return controller_.IsLAModeFW(cMainCtrl::kNoFirmware); }

bool MainCtrlPort::DdrMode() const { return controller_.DDRMode(); }

uint16_t MainCtrlPort::ControlFlags() const { return controller_.ControlFlags(); }

void MainCtrlPort::SetControlFlags(uint16_t flags) { controller_.SetControlFlags(flags); }

bool MainCtrlPort::SendControl(int type) { return controller_.SendControl(static_cast<uint8_t>(type)); }

int32_t MainCtrlPort::ReadBlock(void* buffer, int32_t bytes) {
  if (!buffer || bytes <= 0) return 0;
  if (!controller_.Binding()) {
    const std::vector<uint8_t>& demo = controller_.DemoData();
    const int32_t n = std::min<int32_t>(bytes, static_cast<int32_t>(demo.size()));
    if (n > 0) std::memcpy(buffer, demo.data(), static_cast<size_t>(n));
    if (demoPause_) QThread::msleep(kDemoReadPauseMs);
    return n;
  }
  int32_t length = bytes;
  return controller_.ReadBlock(static_cast<uint8_t*>(buffer), &length) ? length : 0;
}

void MainCtrlPort::SetWaitTimeOut(uint32_t milliseconds) {
  if (controller_.Binding())
    controller_.Binding()->SetWaitTimeOut(controller_.DeviceIndex(), static_cast<int32_t>(milliseconds));
}

void MainCtrlPort::ClearLeakData() {
  if (controller_.Binding()) controller_.Binding()->ClearLeakData(controller_.DeviceIndex());
}

bool MainCtrlPort::HasDevice() const { return controller_.Binding() != nullptr; }

uint32_t MainCtrlPort::CurrentFirmware() const { return controller_.CurrentFirmware(); }

uint32_t MainCtrlPort::ModelCode() const { return controller_.ModelCode(); }

uint32_t MainCtrlPort::ModelNumber() const {
  const cModelRecord* model = controller_.ModelRecord();
  return model ? model->modelNumber : 0;
}

uint64_t MainCtrlPort::SampleRate() const { return controller_.SampleRate(); }

zqparams::cMsoCtrl* MainCtrlPort::Mso() const {
  const int family = controller_.FamilyCode();
  return family == 4 || family == 9 ? static_cast<zqparams::cMsoCtrl*>(controller_.FamilyController())
                                    : nullptr;
}

bool MainCtrlPort::MsoStartStream() { return Mso() && Mso()->StartStream(); }

bool MainCtrlPort::MsoStopStream() { return Mso() && Mso()->StopStream(); }

bool MainCtrlPort::MsoStopRequest() { return Mso() && Mso()->StopRequest(); }

int32_t MainCtrlPort::MsoRead(void* buffer, int32_t bytes) {
  if (!Mso() || !buffer || bytes <= 0) return 0;
  const int32_t n = Mso()->ReadRaw(static_cast<uint8_t*>(buffer), bytes);
  return n > 0 ? n : 0;
}
