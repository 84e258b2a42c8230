#include "la/cLaLoggerControl.h"

#include <QMutexLocker>
#include <QThread>
#include <cstring>

#include "RunLibraryLog.h"
#include "la/LALogThread.h"
#include "la/LaDevicePort.h"

namespace {

enum CallSite : uint32_t { kSiteInit = 511, kSiteStop = 512, kSiteClose = 513, kSiteSilent = 514 };
constexpr uint32_t kInfoMarker = 0x96946217;
constexpr int kPiece = 1024;

uint32_t word(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Byte offset of the first marker word of the piece, -1 without one.
int markerAt(const uint8_t* piece, int bytes) {
  for (int at = 0; at + 4 <= bytes; at += 4)
    if (word(piece + at) == kInfoMarker) return at;
  return -1;
}

}  // namespace

cLaLoggerControl::cLaLoggerControl(LaDevicePort& port) : port_(port) {}

cLaLoggerControl::~cLaLoggerControl() {
  if (!thread_) return;
  if (logger_) logger_->SetRunning(false);
  thread_->wait();
}

void cLaLoggerControl::SetSilenceLimits(int fetchWaitMs, int fetchWaitStoppingMs, int silenceLimitMs) {
  fetchWaitMs_ = fetchWaitMs;
  fetchWaitStoppingMs_ = fetchWaitStoppingMs;
  silenceLimitMs_ = silenceLimitMs;
}

void cLaLoggerControl::AskThreadToEnd() {
  if (thread_ && logger_) logger_->SetRunning(false);
}

bool cLaLoggerControl::ThreadRunning() const { return thread_ && thread_->isRunning(); }

// The thread raises its finished flag as its last act; between the flag and
// its return it still counts as running, so a close must wait for that
// return instead of giving up.
void cLaLoggerControl::JoinFinishedThread() {
  if (thread_ && logger_ && logger_->ThreadFinished()) thread_->wait();
}

bool cLaLoggerControl::LoggerInit() {
  if (logger_ && ThreadRunning()) {
    logger_->CancelLogging();
    JoinFinishedThread();
    if (ThreadRunning()) {
      runlog::LogText(runlog::kLevel, "LA Logger init failed, previous logger thread is still running",
                      kSiteInit);
      return false;
    }
  }
  thread_.reset();
  logger_ = std::make_unique<cLALogger>();
  // The device memory's block count shrinks as the model's memory figure
  // grows towards the family's limit.
  int32_t count = port_.LaModeFirmware() ? 0x4000000 : 0x10000;
  const uint32_t limit = port_.Family() == 1 || port_.Family() == 2 ? 4096 : 1024;
  for (uint32_t n = port_.ModelNumber(); n > 0 && n < limit; n *= 2) count /= 2;
  logger_->SetBlockCount(count);
  return true;
}

bool cLaLoggerControl::LoggerStart(const char* folder, const void* parameters, int32_t length, char* path,
                                   int32_t pathSize, uint64_t splitSize) {
  if (!logger_ || ThreadRunning()) return false;
  port_.SetWaitTimeOut(3000);
  data_.assign(cLALogger::kWorkingBuffer, 0);
  infoRead_.assign(kInfoReadBuffer, 0);
  logger_->SetBufferSize(cLALogger::kWorkingBuffer);
  if (!logger_->CreateLogFile(folder, parameters, length, path, pathSize)) return false;
  logger_->SetHeaderValues(port_.CurrentFirmware(), port_.ModelCode());
  logger_->SetSplitSize(splitSize);
  // The thread's first act is to take state 1; a stop that comes before
  // must still find the recording running.
  logger_->SetState(cLALogger::kLogging);
  logger_->SetRunning(true);
  thread_ = std::make_unique<LALogThread>(*this);
  thread_->start(QThread::HighestPriority);
  return true;
}

bool cLaLoggerControl::LoggerStop() {
  if (!logger_ || logger_->GetState() != cLALogger::kLogging) return false;
  logger_->SetStopRequest(true);
  if (port_.LaModeFirmware()) return true;
  if (!logger_->WaitStopTaken()) {
    runlog::LogText(runlog::kLevel, "LA Logger stop timeout, logger thread did not respond", kSiteStop);
    return false;
  }
  return logger_->Error() != cLALogger::kNoResponse;
}

bool cLaLoggerControl::LoggerClose() {
  if (!logger_) return true;
  logger_->CancelLogging();
  JoinFinishedThread();
  if (ThreadRunning()) {
    runlog::LogText(runlog::kLevel, "LA Logger close skipped, logger thread is still running", kSiteClose);
    return false;
  }
  thread_.reset();
  logger_.reset();
  return true;
}

bool cLaLoggerControl::WriteToFile(const uint8_t* data, int32_t bytes) {
  if (bytes <= 0) return true;
  const int32_t written = logger_->AppendData(data, bytes);
  if (written > 0) logger_->AddBytes(static_cast<uint64_t>(written));
  if (written == bytes) return true;
  logger_->SetError(cLALogger::kWriteFailed);
  return false;
}

void cLaLoggerControl::EndLogging() {
  logger_->RecordStop();
  logger_->SetRunning(false);
  logger_->SetStopRequest(false);
}

// Asks the device for its information block and collects it; the data
// that arrives around it goes to the file. True when a block came.
bool cLaLoggerControl::FetchInfo(bool* writeError) {
  cLALogger& log = *logger_;
  port_.SendFlags(port_.Ddr(0));
  const int32_t pending = port_.ReadBlock(infoRead_.data(), static_cast<int32_t>(infoRead_.size()));
  if (!WriteToFile(infoRead_.data(), pending)) return *writeError = true, false;
  port_.SendFlags(port_.Ddr(LaDevicePort::kFlagRequest));

  uint8_t piece[kPiece];
  QElapsedTimer silence;
  silence.start();
  for (;;) {
    const int32_t n = port_.ReadBlock(piece, kPiece);
    if (n > 0) {
      silence.restart();
      const int at = n == kPiece ? markerAt(piece, n) : -1;
      if (at < 0) {
        if (!WriteToFile(piece, n)) return *writeError = true, false;
        continue;
      }
      if (!WriteToFile(piece, at)) return *writeError = true, false;
      std::memcpy(log.LatestInfo(), piece + at, static_cast<size_t>(kPiece - at));
      if (at > 0) {
        // The block's tail comes with the next read; what follows it is data.
        const int32_t more = port_.ReadBlock(infoRead_.data(), static_cast<int32_t>(infoRead_.size()));
        const int32_t tail = more < at ? (more > 0 ? more : 0) : at;
        std::memcpy(log.LatestInfo() + (kPiece - at), infoRead_.data(), static_cast<size_t>(tail));
        if (!WriteToFile(infoRead_.data() + tail, more - tail)) return *writeError = true, false;
      }
      return true;
    }
    const bool winding =
        log.StopRequested() || !log.Running() || log.GetState() != cLALogger::kLogging || notResponding_;
    if (silence.elapsed() < (winding ? fetchWaitStoppingMs_ : fetchWaitMs_)) {
      QThread::msleep(1);
      continue;
    }
    if (!notResponding_) {
      notResponding_ = true;
      log.SetError(cLALogger::kNoResponse);
      runlog::LogFormat(runlog::kLevel, kSiteSilent, "LA Logger FW Info no response, state=%d",
                        log.GetState());
    }
    return false;
  }
}

void cLaLoggerControl::RunGenericLoop() {
  cLALogger& log = *logger_;
  QElapsedTimer sincePass;
  sinceData_.start();
  sinceResponse_.start();
  notResponding_ = false;
  log.SetThreadFinished(false);
  log.SetRunning(true);
  log.SetState(cLALogger::kLogging);
  {
    QMutexLocker lock(&port_.DeviceLock());
    port_.SendAcknowledge();
  }
  log.ClearInfo();
  log.StartSection();

  bool writeError = false;
  bool first = true;
  while (log.Running() && !writeError) {
    QMutexLocker lock(&port_.DeviceLock());
    const bool due =
        first || !sincePass.isValid() || sincePass.elapsed() > log.InfoInterval() || log.StopRequested();
    first = false;
    if (due) {
      sincePass.start();
      const bool block = FetchInfo(&writeError);
      if (writeError) break;
      port_.SendAcknowledge();
      if (block) {
        notResponding_ = false;
        sinceResponse_.restart();
        if (log.Error() == cLALogger::kNoResponse) log.SetError(0);
        if (log.StopRequested()) {
          // Take what the device still holds before the stop is recorded.
          log.KeepLatestInfo();
          port_.SetControlFlags(port_.Ddr(LaDevicePort::kFlagDrain));
          port_.SendControl(LaDevicePort::kRunControl);
          port_.SetControlFlags(LaDevicePort::kFlagDrain);
          for (;;) {
            const int32_t n = port_.ReadBlock(infoRead_.data(), kPiece);
            if (!WriteToFile(infoRead_.data(), n)) {
              writeError = true;
              break;
            }
            if (n < kPiece) break;
          }
          log.SetStopRequest(false);
          log.RecordStop();
        }
        if (!writeError && !log.EvaluateInfo(false, 0, sinceData_.elapsed() > kStallMs))
          log.SetRunning(false);
      } else {
        const bool silentTooLong = sinceResponse_.elapsed() >= silenceLimitMs_;
        if (silentTooLong)
          runlog::LogText(runlog::kLevel, "LA Logger stopped automatically, the device does not respond",
                          kSiteSilent);
        if (silentTooLong || log.StopRequested() || !log.Running() || log.GetState() != cLALogger::kLogging)
          EndLogging();
      }
    }
    if (writeError) break;
    int32_t n = 0;
    if (log.Running()) {
      const int32_t want = static_cast<int32_t>(std::min(log.BufferSize(), data_.size()));
      n = port_.ReadBlock(data_.data(), want);
    }
    lock.unlock();
    if (!WriteToFile(data_.data(), n)) break;
    if (n > 0) sinceData_.restart();
    if (n <= 0 && notResponding_) QThread::msleep(10);
    if (log.SplitDue()) {
      log.CloseSection(false);
      log.StartSection();
    }
  }

  FinishRecording();
  {
    QMutexLocker lock(&port_.DeviceLock());
    port_.SendControl(LaDevicePort::kStopControl);
    port_.SendControl(LaDevicePort::kStopControl);
  }
  // A write error ends the recording at once; a stop still waiting to be
  // taken is answered so that its caller does not wait in vain.
  log.SetStopRequest(false);
  log.SetRunning(false);
  log.SetState(cLALogger::kEnded);
  log.SetThreadFinished(true);
}

void cLaLoggerControl::FinishRecording() {
  logger_->CloseSection(true);
  logger_->FinishFile();
  logger_->SetEndTimeNow();
}

void cLaLoggerControl::RunLoop() {
  if (port_.LaModeFirmware())
    RunMsoLoop();
  else if (port_.Family() == kPacketFamily)
    RunPacketLoop();
  else
    RunGenericLoop();
}

// The packet analyzers keep their information block current on the command
// channel by themselves, so the data channel needs no interleaved requests:
// each pass evaluates the latest block and reads one buffer of data.
void cLaLoggerControl::RunPacketLoop() {
  cLALogger& log = *logger_;
  sinceData_.start();
  sinceResponse_.start();
  log.SetThreadFinished(false);
  log.SetRunning(true);
  log.SetState(cLALogger::kLogging);
  std::vector<uint8_t> block(cLALogger::kInfoBytes);
  bool fresh;
  {
    QMutexLocker lock(&port_.DeviceLock());
    port_.SendAcknowledge();
    log.ClearInfo();
    fresh = port_.PxFetchInfo(block.data());
  }
  log.StartSection();

  const int32_t size = static_cast<int32_t>(data_.size());
  auto readData = [&] {
    QMutexLocker lock(&port_.DeviceLock());
    return port_.HasDevice() ? port_.PxReadData(data_.data(), size) : 0;
  };
  bool writeError = false;
  while (log.Running() && !writeError) {
    if (fresh) {
      sinceResponse_.restart();
      std::memcpy(log.LatestInfo(), block.data(), block.size());
      if (!log.EvaluateInfo(false, 0, sinceData_.elapsed() > kStallMs)) log.SetRunning(false);
    }
    if (log.StopRequested()) {
      log.KeepLatestInfo();
      for (;;) {
        const int32_t n = readData();
        if (!WriteToFile(data_.data(), n)) {
          writeError = true;
          break;
        }
        if (n < size) break;
      }
      log.SetStopRequest(false);
      log.RecordStop();
    }
    int32_t n = 0;
    if (log.Running() && !writeError) n = readData();
    if (!WriteToFile(data_.data(), n)) break;
    if (n > 0) {
      sinceData_.restart();
      sinceResponse_.restart();
    } else if (log.Running()) {
      // A device that neither sends data nor answers for the information
      // block would hold the recording open for ever.
      if (sinceResponse_.elapsed() >= silenceLimitMs_) {
        log.SetError(cLALogger::kNoResponse);
        runlog::LogText(runlog::kLevel, "LA Logger stopped automatically, the device does not respond",
                        kSiteSilent);
        EndLogging();
      }
      QThread::msleep(1);
    }
    if (log.SplitDue()) {
      log.CloseSection(false);
      log.StartSection();
    }
    QMutexLocker lock(&port_.DeviceLock());
    fresh = port_.PxFetchInfo(block.data());
  }

  FinishRecording();
  {
    QMutexLocker lock(&port_.DeviceLock());
    port_.SendControl(LaDevicePort::kStopControl);
    port_.SendControl(LaDevicePort::kStopControl);
  }
  log.SetStopRequest(false);
  log.SetRunning(false);
  log.SetState(cLALogger::kEnded);
  log.SetThreadFinished(true);
}

void cLaLoggerControl::RunMsoLoop() {
  cLALogger& log = *logger_;
  log.SetThreadFinished(false);
  log.SetRunning(true);
  log.SetState(cLALogger::kLogging);
  {
    QMutexLocker lock(&port_.DeviceLock());
    port_.MsoStartStream();
  }
  log.StartSection();
  size_t collected = 0;
  bool writeError = false;
  // After a stop request the device still sends what it holds, up to the
  // chunk whose trailer ends logging; those chunks belong in the file.
  // Recording the stop ends the logger's running state, so the loop goes on
  // while it drains, for as long as a stop may take.
  bool draining = false;
  QElapsedTimer sinceStop;
  while ((log.Running() || (draining && sinceStop.elapsed() < kMsoStopDrainMs)) && !writeError) {
    if (log.StopRequested()) {
      port_.MsoStopRequest();
      log.SetStopRequest(false);
      log.RecordStop();
      draining = true;
      sinceStop.start();
    }
    if (collected + kMsoChunk > data_.size()) {
      writeError = !WriteToFile(data_.data(), int32_t(collected));
      collected = 0;
    }
    int32_t n;
    {
      QMutexLocker lock(&port_.DeviceLock());
      n = port_.MsoRead(data_.data() + collected, kMsoChunk);
    }
    if (n < 16) {
      log.SetRunning(false);  // the stream ended
      break;
    }
    const uint8_t* trailer = data_.data() + collected + n - 16;
    const uint32_t flags = word(trailer + 8), last = word(trailer + 12);
    collected += size_t(n);
    if ((flags & 1u) || (flags & 4u) || (static_cast<int32_t>(last) < 0 && !(flags & 2u))) {
      log.MarkEnded(true);
      log.SetRunning(false);
      draining = false;
    }
    log.EvaluateInfo(true, last & 0x0FFFFFFFu, false);
    if (collected >= cLALogger::kWorkingBuffer) {
      writeError = !WriteToFile(data_.data(), int32_t(collected));
      collected = 0;
    }
    if (log.SplitDue()) {
      log.CloseSection(false);
      log.StartSection();
    }
  }
  if (!writeError) WriteToFile(data_.data(), int32_t(collected));
  FinishRecording();
  {
    QMutexLocker lock(&port_.DeviceLock());
    port_.MsoStopStream();
  }
  log.SetStopRequest(false);
  log.SetRunning(false);
  log.SetState(cLALogger::kEnded);
  log.SetThreadFinished(true);
}
