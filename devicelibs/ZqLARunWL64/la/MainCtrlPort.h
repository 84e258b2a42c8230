#pragma once

#include <QMutex>

#include "la/LaDevicePort.h"

class cMainCtrl;

// The device controller seen from the LA run control: each call goes to
// the controller's own command and read paths.
class MainCtrlPort : public LaDevicePort {
 public:
  explicit MainCtrlPort(cMainCtrl& controller) : controller_(controller) {}

  QMutex& DeviceLock() override { return lock_; }
  int Family() const override;
  bool LaModeFirmware() override { return false; }
  bool DdrMode() const override { return false; }
  uint16_t ControlFlags() const override { return flags_; }
  void SetControlFlags(uint16_t flags) override { flags_ = flags; }
  bool SendControl(int type) override;
  int32_t ReadBlock(void* buffer, int32_t bytes) override;
  void SetWaitTimeOut(uint32_t) override {}
  void ClearLeakData() override {}
  bool HasDevice() const override;
  uint32_t CurrentFirmware() const override;
  uint32_t ModelCode() const override;
  uint32_t ModelNumber() const override;
  uint64_t SampleRate() const override { return 0; }

 private:
  cMainCtrl& controller_;
  QMutex lock_;
  uint16_t flags_ = 0;
};
