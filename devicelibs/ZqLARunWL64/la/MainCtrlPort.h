#pragma once

#include "la/LaDevicePort.h"

class cMainCtrl;
namespace zqparams {
class cMsoCtrl;
}

// The device controller seen from the LA run control: each call goes to
// the controller's own lock, control words and reads. Without a packet
// device, reads return the demonstration data of the current firmware.
class MainCtrlPort : public LaDevicePort {
 public:
  // Pause of a demonstration read, as a device would take.
  static constexpr unsigned kDemoReadPauseMs = 200;

  explicit MainCtrlPort(cMainCtrl& controller) : controller_(controller) {}

  QMutex& DeviceLock() override;
  int Family() const override;
  bool LaModeFirmware() override;
  bool DdrMode() const override;
  uint16_t ControlFlags() const override;
  void SetControlFlags(uint16_t flags) override;
  bool SendControl(int type) override;
  int32_t ReadBlock(void* buffer, int32_t bytes) override;
  void SetWaitTimeOut(uint32_t milliseconds) override;
  void ClearLeakData() override;
  bool HasDevice() const override;
  uint32_t CurrentFirmware() const override;
  uint32_t ModelCode() const override;
  uint32_t ModelNumber() const override;
  uint64_t SampleRate() const override;
  bool MsoStartStream() override;
  bool MsoStopStream() override;
  bool MsoStopRequest() override;
  int32_t MsoRead(void* buffer, int32_t bytes) override;

  // Demonstration reads without their pause (benchmarks and tests).
  void SetDemoPause(bool on) { demoPause_ = on; }

 private:
  zqparams::cMsoCtrl* Mso() const;

  cMainCtrl& controller_;
  bool demoPause_ = true;
};
