#include "device/capture/LaCaptureRun.h"

void LaCaptureRun::Reset(bool live, bool clearReadCounters) {
  captureStartTime = captureStopTime = 0;
  dsoStepDone = false;
  dataComplete = false;
  firstBlockSeen = false;
  dataEnd = -1;
  const int devices = live ? 1 : kMaxDevices;
  for (int i = 0; i < devices; ++i) {
    dataEndOf[size_t(i)] = -1;
    if (clearReadCounters) bytesRead[size_t(i)] = 0;
    trigOffset[size_t(i)] = 0;
    trigByte[size_t(i)] = 0;
  }
  failedReads.fill(0);
  deviceFailedShown.fill(false);
  stopwatchStarted = false;
  readThreadEnded = false;
  liveStopAsked = false;
}
