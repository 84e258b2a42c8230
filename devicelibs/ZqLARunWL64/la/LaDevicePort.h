#pragma once

#include <cstdint>

#include "interface/ZqLARunCodes.h"

class QMutex;

// What the LA run control, the capture reader and the logger need of
// their device controller: the device lock, the control-flag word and one
// control word, raw reads, and the facts that pick a path (family,
// firmware, DDR mode). The controller implements it; tests put a scripted
// device behind it.
class LaDevicePort {
 public:
  static constexpr int kRunControl = zqlarun::kCmdRun;
  static constexpr int kStopControl = zqlarun::kCmdStop;
  static constexpr uint16_t kFlagStep = 0x01;
  static constexpr uint16_t kFlagRequest = 0x02;
  static constexpr uint16_t kFlagDdr = 0x08;
  static constexpr uint16_t kFlagDrain = 0x80;

  virtual ~LaDevicePort() = default;

  // Serialises every command, control word and read of the device.
  virtual QMutex& DeviceLock() = 0;
  virtual int Family() const = 0;
  // Mixed-signal firmware in LA mode; its data travels as an MSO stream.
  virtual bool LaModeFirmware() = 0;
  virtual bool DdrMode() const = 0;
  virtual uint16_t ControlFlags() const = 0;
  virtual void SetControlFlags(uint16_t flags) = 0;
  // One control block of the type with the current flags; no lock taken.
  virtual bool SendControl(int type) = 0;
  // One read of up to bytes from the device's data pipe (the demonstration
  // data without a device); no lock taken.
  virtual int32_t ReadBlock(void* buffer, int32_t bytes) = 0;
  virtual void SetWaitTimeOut(uint32_t milliseconds) = 0;
  virtual void ClearLeakData() = 0;
  virtual bool HasDevice() const = 0;
  virtual uint32_t CurrentFirmware() const = 0;
  virtual uint32_t ModelCode() const = 0;
  // The model's per-model number (information item 8).
  virtual uint32_t ModelNumber() const = 0;
  virtual uint64_t SampleRate() const = 0;

  // The stream of mixed-signal firmware in LA mode (nothing elsewhere).
  virtual bool MsoStartStream() { return false; }
  virtual bool MsoStopStream() { return false; }
  virtual bool MsoStopRequest() { return false; }
  virtual int32_t MsoRead(void* /*buffer*/, int32_t /*bytes*/) { return 0; }

  // The packet analyzers (family 11): the information block fetched at
  // once through the packet command channel (false when none is held),
  // and one read of the packet data channel. No lock taken.
  virtual bool PxFetchInfo(uint8_t* /*block*/) { return false; }
  virtual int32_t PxReadData(void* /*buffer*/, int32_t /*bytes*/) { return 0; }

  // One type-3 control word with temporary flags; the flags come back.
  bool SendFlags(uint16_t flags) {
    const uint16_t saved = ControlFlags();
    SetControlFlags(flags);
    const bool ok = SendControl(kRunControl);
    SetControlFlags(saved);
    return ok;
  }
  uint16_t Ddr(uint16_t flags) const { return DdrMode() ? uint16_t(flags | kFlagDdr) : flags; }
  // The acknowledge variant: the current flags, bit 3 in DDR mode.
  bool SendAcknowledge() { return SendFlags(Ddr(ControlFlags())); }
};
