#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "la/cLALogger.h"

class LaDevicePort;
class LALogThread;

// The logger side of a device controller: creates the recording logger,
// starts the logger thread that drains the device into the log file, stops
// it (the device memory is drained first) and closes it. The thread runs
// the generic draining loop: it fetches the device's information block
// every interval, writes the data in between and splits the file.
class cLaLoggerControl {
 public:
  static constexpr size_t kInfoReadBuffer = 0x8000;
  // How long one information fetch and the whole recording wait for a
  // silent device, in milliseconds.
  static constexpr int kFetchWaitMs = 10000;
  static constexpr int kFetchWaitStoppingMs = 3000;
  static constexpr int kSilenceLimitMs = 60000;
  static constexpr int kStallMs = 5000;

  explicit cLaLoggerControl(LaDevicePort& port);
  ~cLaLoggerControl();
  cLaLoggerControl(const cLaLoggerControl&) = delete;
  cLaLoggerControl& operator=(const cLaLoggerControl&) = delete;

  bool LoggerInit();
  bool LoggerStart(const char* folder, const void* parameters, int32_t length, char* path, int32_t pathSize,
                   uint64_t splitSize);
  bool LoggerStop();
  bool LoggerClose();
  cLALogger* Logger() const { return logger_.get(); }

  // The logger thread's body: the MSO loop for mixed-signal firmware in LA
  // mode, the packet loop for the packet analyzers, the generic loop
  // otherwise.
  void RunLoop();
  void RunGenericLoop();
  void RunMsoLoop();
  void RunPacketLoop();
  // Bytes of one MSO stream read, each ending with the block trailer.
  static constexpr int32_t kMsoChunk = 32768;
  // How long the MSO loop keeps reading after a stop request while the
  // device has not sent the chunk that ends logging.
  static constexpr int kMsoStopDrainMs = 5000;

  // Asks a running logging thread to end without waiting for it.
  void AskThreadToEnd();

  // Shortens the silence limits (tests of a silent device).
  void SetSilenceLimits(int fetchWaitMs, int fetchWaitStoppingMs, int silenceLimitMs);

 private:
  bool ThreadRunning() const;
  void JoinFinishedThread();
  bool FetchInfo(bool* writeError);
  bool WriteToFile(const uint8_t* data, int32_t bytes);
  void EndLogging();
  void FinishRecording();

  LaDevicePort& port_;
  std::unique_ptr<cLALogger> logger_;
  // Owned here and waited for before it goes: hosts need no event loop.
  std::unique_ptr<LALogThread> thread_;
  std::vector<uint8_t> data_, infoRead_;
  int fetchWaitMs_ = kFetchWaitMs, fetchWaitStoppingMs_ = kFetchWaitStoppingMs,
      silenceLimitMs_ = kSilenceLimitMs;
  QElapsedTimer sinceData_, sinceResponse_;
  bool notResponding_ = false;
  static constexpr int kPacketFamily = 11;
};
