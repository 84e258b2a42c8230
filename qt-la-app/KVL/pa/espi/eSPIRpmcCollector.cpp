#include "pa/espi/eSPIRpmcCollector.h"

void eSPIRpmcCollector::Reset() {
  bytes_.Clear();
  collecting_ = response_ = false;
  device_ = pendingDevice_ = -1;
  outstandingReads_ = 0;
  for (int& type : commandType_) type = -1;
}

void eSPIRpmcCollector::OnCycleType(uint8_t cycleType) {
  const uint8_t low = cycleType & 0x1F;
  const int device = (cycleType >> 5) & 3;
  if (low == 0x03) {  // OP1: a command for the device follows
    bytes_.Clear();
    collecting_ = true;
    response_ = false;
    device_ = device;
    commandType_[device] = -1;
  } else if (low == 0x04) {  // OP2: the device's answer is asked for
    pendingDevice_ = device;
    collecting_ = false;
  } else if (cycleType == 0x00) {  // Flash Read
    ++outstandingReads_;
    collecting_ = false;
  } else if (cycleType == 0x09 || cycleType == 0x0B || cycleType == 0x0D || cycleType == 0x0F) {
    bytes_.Clear();
    response_ = false;
    collecting_ = false;
    if (outstandingReads_ > 0) {
      --outstandingReads_;
    } else if (pendingDevice_ >= 0) {
      collecting_ = true;
      response_ = true;
      device_ = pendingDevice_;
      pendingDevice_ = -1;
    }
  } else {
    collecting_ = false;
  }
}

void eSPIRpmcCollector::Append(uint8_t byte) {
  if (!collecting_) return;
  bytes_.Append(byte);
  // The second byte of an OP1 command is its command type.
  if (!response_ && bytes_.Size() == 2 && device_ >= 0) commandType_[device_] = byte;
}

int eSPIRpmcCollector::CommandType(int device) const {
  return device >= 0 && device < kDevices ? commandType_[device] : -1;
}
