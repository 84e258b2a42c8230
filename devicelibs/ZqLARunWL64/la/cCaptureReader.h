#pragma once

#include <cstdint>
#include <memory>

#include "la/cCaptureBuffer.h"
#include "la/cPreProcThread.h"

class cMainCtrl;
class MainCtrlPort;
class cLaCaptureControl;
class cReadDataThread;

// The capture read path of one device (paReadThread and friends): the
// reader thread streams raw blocks from the device under the device lock,
// the pre-processing thread of the firmware's word format turns them into
// sample words in the caller's buffer, and the caller watches progress and
// state and ends the read.
class cCaptureReader {
 public:
  static constexpr int kEmptyInfoReads = 10;

  cCaptureReader(cMainCtrl& controller, MainCtrlPort& port, cLaCaptureControl& capture);
  ~cCaptureReader();
  cCaptureReader(const cCaptureReader&) = delete;
  cCaptureReader& operator=(const cCaptureReader&) = delete;

  uint64_t StartReadThread(void* buffer, uint64_t bytes, bool minimalPreTrigger, int32_t preTriggerPercent);
  uint64_t GetReadProgress(uint64_t* startBytes, uint64_t* writeBytes, uint64_t* triggerBytes);
  int32_t GetReadStatus(uint64_t* keptBytes);
  bool SetReadUnit(int32_t words) { return buffer_.SetGranularity(words); }
  cCaptureBuffer& Buffer() { return buffer_; }
  // Gives the raw blocks' memory back unless a read still uses it.
  void FreeRaw();

  // The reader thread's body.
  void RunReader();

 private:
  cPreProcThread::Format FormatOfFirmware();
  bool ReadTrailingInfo();
  void WaitThreads();

  cMainCtrl& controller_;
  MainCtrlPort& port_;
  cLaCaptureControl& capture_;
  cCaptureBuffer buffer_;
  std::unique_ptr<cReadDataThread> reader_;
  std::unique_ptr<cPreProcThread> preprocessor_;
};
