#pragma once

#include <cstdint>

#include "pa/espi/eSPIByteBuffer.h"

// Follows the RPMC (replay-protected monotonic counter) traffic of the eSPI
// flash channel for up to four flash devices: an OP1 cycle carries a command
// for one device, an OP2 cycle asks for that device's answer, which comes
// back in a later flash completion with data. Plain flash reads are answered
// by completions too, so they are counted to keep their data apart.
class eSPIRpmcCollector {
 public:
  static constexpr int kDevices = 4;

  void Reset();
  // A cycle type of the flash channel.
  void OnCycleType(uint8_t cycleType);
  void Append(uint8_t byte);

  bool Collecting() const { return collecting_; }
  bool CollectingResponse() const { return response_; }
  int Device() const { return device_; }
  // The command type of the device's last OP1 command, -1 when none.
  int CommandType(int device) const;
  const eSPIByteBuffer& Bytes() const { return bytes_; }
  int OutstandingReads() const { return outstandingReads_; }

 private:
  eSPIByteBuffer bytes_;
  bool collecting_ = false;
  bool response_ = false;
  int device_ = -1;
  int pendingDevice_ = -1;
  int outstandingReads_ = 0;
  int commandType_[kDevices] = {-1, -1, -1, -1};
};
