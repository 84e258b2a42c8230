#include "la/cCaptureReader.h"

#include <QMutexLocker>
#include <QThread>
#include <cstring>

#include "cMainCtrl.h"
#include "la/MainCtrlPort.h"
#include "la/cLaCaptureControl.h"
#include "la/cReadDataThread.h"
#include "params/cMsoCtrl.h"

namespace {

constexpr uint32_t kInfoMarker = 0x96946217;
constexpr int32_t kPiece = 1024;
constexpr uint16_t kDrainFlags = 0x80;

uint32_t word(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

cCaptureReader::cCaptureReader(cMainCtrl& controller, MainCtrlPort& port, cLaCaptureControl& capture)
    : controller_(controller), port_(port), capture_(capture), buffer_(controller.FamilyCode()) {}

cCaptureReader::~cCaptureReader() {
  controller_.ReadActive() = false;
  WaitThreads();
}

void cCaptureReader::WaitThreads() {
  if (reader_) reader_->wait();
  if (preprocessor_) preprocessor_->wait();
}

void cCaptureReader::FreeRaw() {
  const bool busy = (reader_ && reader_->isRunning()) || (preprocessor_ && preprocessor_->isRunning());
  if (!busy) buffer_.FreeRaw();
}

uint64_t cCaptureReader::StartReadThread(void* buffer, uint64_t bytes, bool minimalPreTrigger,
                                         int32_t preTriggerPercent) {
  // One capture at a time: a read still running is ended first.
  controller_.ReadActive() = false;
  WaitThreads();
  reader_.reset();
  preprocessor_.reset();
  port_.SetWaitTimeOut(3000);
  buffer_.SetGranularity(controller_.ReadUnit());
  const uint64_t capacity =
      buffer_.Prepare(buffer, bytes, controller_.SampleRate(), minimalPreTrigger, preTriggerPercent);
  if (capacity == 0) return 0;
  controller_.ReadActive() = true;
  buffer_.PreprocessorRunning() = true;
  controller_.CaptureRunning() = true;
  reader_ = std::make_unique<cReadDataThread>(*this);
  reader_->start(QThread::InheritPriority);
  return capacity;
}

uint64_t cCaptureReader::GetReadProgress(uint64_t* startBytes, uint64_t* writeBytes, uint64_t* triggerBytes) {
  const uint64_t write = buffer_.WritePosition() * 4;
  if (writeBytes) *writeBytes = write;
  if (startBytes) *startBytes = buffer_.StartPosition() * 4;
  if (triggerBytes) {
    const uint64_t unit =
        controller_.FamilyCode() == 4 && controller_.IsLAModeFW(cMainCtrl::kNoFirmware) ? 8 : 4;
    *triggerBytes =
        buffer_.Triggered() ? buffer_.TriggerPosition() * unit + buffer_.TriggerSubPosition() : write;
  }
  return buffer_.KeptBytes();
}

int32_t cCaptureReader::GetReadStatus(uint64_t* keptBytes) {
  if (keptBytes) {
    *keptBytes = buffer_.KeptBytes();
    return buffer_.GetState();
  }
  controller_.ReadActive() = false;
  while (reader_ && reader_->isRunning()) QThread::msleep(5);
  return buffer_.GetState();
}

cPreProcThread::Format cCaptureReader::FormatOfFirmware() {
  const int family = controller_.FamilyCode();
  if (family == 0) {
    const uint32_t legacy = controller_.ToLegacyFWID(controller_.CurrentFirmware());
    return legacy == 200 || legacy == 0x110041A ? cPreProcThread::Format::TimeStamp16
                                                : cPreProcThread::Format::TimeStampOthers;
  }
  if (family == 3 || family == 4 || family == 9)
    return controller_.IsLAModeFW(cMainCtrl::kNoFirmware) ? cPreProcThread::Format::MsoLaMode
                                                          : cPreProcThread::Format::TransitionMode;
  return cPreProcThread::Format::Plain;
}

// Asks for the information block when the data stops; pieces around it are
// sample data. True when the last read brought data.
bool cCaptureReader::ReadTrailingInfo() {
  port_.SendFlags(port_.Ddr(0));
  port_.SendFlags(port_.Ddr(LaDevicePort::kFlagRequest));
  uint8_t piece[2 * kPiece];
  int32_t n = 0;
  int at = -1;
  for (int empty = 0; empty < kEmptyInfoReads;) {
    n = port_.ReadBlock(piece, kPiece);
    if (n <= 0) {
      ++empty;
      continue;
    }
    for (int i = 0; i + 4 <= n; i += 4)
      if (word(piece + i) == kInfoMarker) {
        at = i;
        break;
      }
    const int32_t data = at < 0 ? n : at;
    if (data > 0) {
      std::memcpy(buffer_.WritePointer(), piece, size_t(data));
      buffer_.Commit(uint32_t(data));
    }
    if (at >= 0) break;
  }
  bool lastHadData = n > 0;
  if (at >= 0) {
    // Complete the block from the next read; what follows it is data.
    int32_t have = n - at;
    std::memmove(piece, piece + at, size_t(have));
    if (have < kPiece) {
      const int32_t more = port_.ReadBlock(piece + have, kPiece);
      lastHadData = more > 0;
      if (more > 0) {
        const int32_t need = std::min(kPiece - have, more);
        if (more > need) {
          std::memcpy(buffer_.WritePointer(), piece + have + need, size_t(more - need));
          buffer_.Commit(uint32_t(more - need));
        }
        have += need;
      }
    }
    if (have == kPiece) {
      std::memcpy(controller_.InfoBlock().data(), piece, kPiece);
      if ((word(piece + 56) & 0x40000u) && !buffer_.Triggered()) buffer_.MarkTrigger(0);
      if (word(piece + 48) & 1u) buffer_.SetDeviceComplete();
      buffer_.Update();
    }
  }
  port_.SendFlags(port_.Ddr(port_.ControlFlags()));
  return lastHadData;
}

void cCaptureReader::RunReader() {
  buffer_.SetState(cCaptureBuffer::kRunning);
  const bool laMode = controller_.IsLAModeFW(cMainCtrl::kNoFirmware);
  const int family = controller_.FamilyCode();
  if (!laMode) capture_.StopCapture();
  buffer_.PreprocessorRunning() = true;
  controller_.CaptureRunning() = true;
  preprocessor_ = std::make_unique<cPreProcThread>(buffer_, controller_.CaptureRunning(), FormatOfFirmware());
  preprocessor_->start(QThread::HighPriority);

  if (laMode) {
    QMutexLocker lock(&controller_.DeviceLock());
    auto* mso = static_cast<zqparams::cMsoCtrl*>(controller_.FamilyController());
    if (mso) mso->StartStream();
    while (controller_.ReadActive() && !buffer_.IsDone()) {
      const int32_t n = port_.ReadBlock(buffer_.WritePointer(), int32_t(buffer_.BlockSize()));
      if (n <= 0 || !buffer_.Commit(uint32_t(n))) {
        buffer_.Finish();
        QThread::msleep(333);
        if (n <= 0) break;
      }
    }
  } else {
    if (family == 0) {
      controller_.SendFlagControl(cMainCtrl::FlagControl::Run);
    } else {
      QMutexLocker lock(&controller_.DeviceLock());
      port_.SendFlags(port_.Ddr(controller_.ControlFlags() & LaDevicePort::kFlagDrain));
    }
    QMutexLocker lock(&controller_.DeviceLock());
    while (controller_.ReadActive() && !buffer_.IsDone() && !buffer_.DeviceComplete()) {
      const int32_t n = port_.ReadBlock(buffer_.WritePointer(), int32_t(buffer_.BlockSize()));
      if (n > 0 && buffer_.Commit(uint32_t(n))) {
        buffer_.DataReady().wakeAll();
        continue;
      }
      if (family != 0) {
        ReadTrailingInfo();
        if (buffer_.DeviceComplete()) buffer_.Finish();
      } else if (n <= 0) {
        break;
      }
    }
    if (family != 0) {
      // Take what the device still holds.
      controller_.SetControlFlags(port_.Ddr(kDrainFlags));
      controller_.SendControl(LaDevicePort::kRunControl);
      controller_.SetControlFlags(kDrainFlags);
      uint32_t collected = 0;
      for (;;) {
        uint8_t* block = buffer_.WritePointer();
        if (!block) break;
        const int32_t n = port_.ReadBlock(block + collected, kPiece);
        if (n > 0) collected += uint32_t(n);
        if (collected + kPiece > buffer_.BlockSize()) {
          buffer_.Commit(collected);
          collected = 0;
        }
        if (n < kPiece) break;
      }
      if (collected > 0) buffer_.Commit(collected);
    }
    lock.unlock();
    capture_.StopCapture();
  }
  controller_.CaptureRunning() = false;
  while (buffer_.PreprocessorRunning().load()) QThread::msleep(1);
  const bool complete = buffer_.DeviceComplete() || (buffer_.IsDone() && !buffer_.Triggered());
  buffer_.SetState(complete ? cCaptureBuffer::kComplete : cCaptureBuffer::kEnded);
}
