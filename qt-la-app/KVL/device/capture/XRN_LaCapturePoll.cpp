// Data-ready polling per storage mode, completion, stop and abort, and the
// hand-over to the waveform conversion.
#include <cstring>

#include "core/EnvSettings.h"
#include "core/TriggerClockRate.h"
#include "device/DeviceApi.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/LiveModeThreadHelper.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/records/XRNConvertWfmThread.h"
#include "device/wfm/WfmDataStore.h"
#include "dso/link/StackDso.h"

namespace {

quint32 Word(const uchar* block, int n) {
  const uchar* p = block + 4 * n;
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

}  // namespace

void XRN_LaCapture::BeginCapture() {
  emit SetRunning();
  stopRequested_ = false;
  stopAfterCompletion_ = false;
  skipDsoData_ = false;
  fwLoadFailed_ = false;
  // Logging starts at once; a stacked oscilloscope would be armed for the
  // other modes before the gate starts the device.
  if (settings_.storageMode == 2)
    StartCaptureLogging();
  else if (settings_.storageMode == 3)
    StartCaptureLive();
  else
    PrepareDso();
  if (!fwLoadFailed_) dsoTimer_.start(100);
  dataRate_ = settings_.selectedRate;
}

bool XRN_LaCapture::TimeLimitDue() const {
  return settings_.timeLimitEnabled && run_.stopwatchStarted && stopwatch_.isValid() &&
         stopwatch_.elapsed() >= settings_.timeLimitMs;
}

void XRN_LaCapture::checkDataReady() {
  switch (settings_.storageMode) {
    case 0:
      checkDataReady_RAM();
      break;
    case 1:
      checkDataReady_DDR();
      break;
    case 2:
      checkDataReady_HDD();
      break;
    case 3:
      checkDataReady_LiveMode();
      break;
    default:
      break;
  }
}

void XRN_LaCapture::CompletionStep(int code, double progress) {
  if (run_.dsoStepDone) {
    if (run_.dataComplete) {
      dataTimer_.stop();
      running_ = false;
      emit UpdateCaptureProgress(progress, 1);
      StartConversion();
    } else {
      emit UpdateCaptureProgress(progress, code);
    }
    return;
  }
  if (run_.dataComplete) {
    if (!dsoStacked_) {
      run_.dsoStepDone = true;
      emit UpdateCaptureProgress(1.0, 1);
      return;
    }
    StackDso* legacy = LegacyDso();
    if (legacy) dsoState_ = quint16(legacy->GetTriggerState());
    const bool done = IsDsoCaptureDone();
    const bool stopFlag = stopRequested_ || stopAfterCompletion_;
    if (settings_.storageMode == 0) {
      if (stopFlag) {
        if (legacy && dsoState_ != 0) legacy->Stop();
        run_.dsoStepDone = true;
      }
    } else if (stopFlag && legacy && dsoState_ != 0) {
      legacy->Stop();
      dsoState_ = quint16(legacy->GetTriggerState());
    }
    if (done && !stopAfterCompletion_ && !skipDsoData_) {
      // The read can take a while; no poll tick may run into it.
      dataTimer_.stop();
      ReadDsoWaveforms();
      dataTimer_.start(100);
      run_.dsoStepDone = true;
    }
    emit UpdateCaptureProgress(1.0, 3);
    return;
  }
  emit UpdateCaptureProgress(progress, code);
}

void XRN_LaCapture::checkDataReady_RAM() {
  if (!HasPrimary() || (page_ && !page_->HasConnectedDevice())) {
    bytesTransferred_ = quint64(effectiveSize_);
    run_.dataComplete = true;
    CompletionStep(1, 1.0);
    return;
  }
  if (run_.dataComplete) {
    CompletionStep(0, 0);
    return;
  }
  const int32_t slot = int32_t(slots_[0]);
  uint64_t transferred = 0;
  const int32_t s = DeviceApi::paReadThreadStatus(slot, &transferred);
  bytesTransferred_ = transferred;
  int c = 0;
  if (s == 4 || s == 5) {
    run_.readThreadEnded = s == 5;
    if (run_.captureStartTime == 0) run_.captureStartTime = NowMs();
    if (s == 5) run_.captureStopTime = NowMs();
    uint64_t a = 0;
    uint64_t b = 0;
    uint64_t t = 0;
    DeviceApi::paReadThreadInfo(slot, &a, &b, &t);
    readThreadStatus_ = {a, b, t};
    DeviceApi::paStop(slot);
    run_.dataComplete = true;
  } else if (s == 1) {
    c = 7;
  } else if (s == 2) {
    c = 8;
  } else if (s == 3) {
    c = 9;
    if (run_.captureStartTime == 0) run_.captureStartTime = NowMs();
    // The time limit counts from the first post-trigger report.
    if (!run_.stopwatchStarted) {
      stopwatch_.start();
      run_.stopwatchStarted = true;
    }
    if (TimeLimitDue() && !stopRequested_ && page_) page_->onBreakCapture(*this);
  }
  const double expected =
      readThreadLength_ ? double(readThreadLength_) : double(qMax<qint64>(1, rawBufferSize_));
  const double progress = qMin(1.0, double(bytesTransferred_) / expected);
  if (!run_.dataComplete) {
    emit UpdateCaptureProgress(progress, c | (1 << 24) | (stopRequested_ ? (1 << 25) : 0));
    return;
  }
  CompletionStep(c, progress);
}

void XRN_LaCapture::ComputeDataEnd(int device, const uchar* block) {
  const int t = int(settings_.trigger.triggerPosition());
  const qint64 u = UnitBytes();
  const qint64 m = effectiveSize_;
  if (t < 1 || t > 99) {
    run_.trigOffset[size_t(device)] = -1;
    run_.trigByte[size_t(device)] = -1;
  } else {
    const quint64 clock = TriggerClockRate(settings_.selectedRate);
    const quint64 ratio = clock && settings_.selectedRate / clock ? settings_.selectedRate / clock : 1;
    const qint64 width = qMax(1, deviceChannelWidth_);
    qint64 offset = ((m / 1024 / 1024) * t * (1ll << 20) / 100) / u;
    offset *= (u * 8 / width);
    offset += qint64(block[57]) * qint64(ratio);
    run_.trigOffset[size_t(device)] = qint32(offset);
    run_.trigByte[size_t(device)] = qint32(Word(block, 14) & 0xFF);
  }
  (void)m;
}

void XRN_LaCapture::checkDataReady_DDR() {
  if (!HasPrimary() || (page_ && !page_->HasConnectedDevice())) {
    bytesTransferred_ = quint64(effectiveSize_);
    run_.dataComplete = true;
    CompletionStep(1, 1.0);
    return;
  }
  if (run_.dataComplete) {
    CompletionStep(1, 0);
    return;
  }
  const qint64 w = GetEnvSetting(8).toLongLong();
  bool allDone = true;
  int c = 0;
  double p = 0;
  const int unit = UnitBytes();
  for (int i = 0; i < kMaxDevices; ++i) {
    if (slots_[size_t(i)] == kNoSlot) continue;
    uchar block[1024];
    if (!ReadFwTrigInfo(block, i)) {
      allDone = false;
    } else {
      const bool pulseOver = stopwatch_.isValid() && stopwatch_.elapsed() > w / 1000;
      const bool invalid = (Word(block, 22) & 0x20u) == 0;
      const quint32 word14 = Word(block, 14);
      const bool triggered = (word14 & 0x40000u) != 0;
      if (run_.captureStartTime == 0 && triggered) run_.captureStartTime = NowMs();
      if (invalid) {
        if (i == 0) {
          readThreadStatus_[0] = readThreadStatus_[1] = 0;
          bytesTransferred_ = 0;
        }
        ComputeDataEnd(i, block);
        ShowDeviceFailed(i);
      } else {
        const bool finished = (Word(block, 12) & 1u) != 0;
        const bool accepted = finished && (i > 0 || (pulseOver && run_.stopwatchStarted) || stopRequested_);
        if (accepted) {
          if (i == 0) {
            readThreadStatus_ = {0, 0, 50};
            bytesTransferred_ = 0;
          }
          ComputeDataEnd(i, block);
        } else {
          allDone = false;
          if (i == 0) {
            c = triggered ? 9 : ((word14 & 0x10000u) ? 8 : 7);
            const int kind = settings_.trigger.triggerType();
            const int state = int(Word(block, 19) & 15u);
            if (!triggered && (kind == 3 || kind == 4)) c += (state + 1) << 16;
            if (kind > 7) c += state << 16;
            if (triggered && !run_.stopwatchStarted) {
              stopwatch_.start();
              run_.stopwatchStarted = true;
            }
            if (TimeLimitDue() && !stopRequested_ && page_) page_->onBreakCapture(*this);
            p = effectiveSize_ > 0 ? double(Word(block, 10)) * unit / double(effectiveSize_) : 0;
          }
        }
      }
    }
    if (run_.failedReads[size_t(i)] >= 5) {
      slots_[size_t(i)] = kNoSlot;
      emit sig_ResetDevice();
    }
  }
  if (allDone) run_.dataComplete = true;
  if (IsTimeStampMode()) c |= 1 << 24;
  CompletionStep(c, qMin(1.0, p));
}

void XRN_LaCapture::checkDataReady_HDD() {
  if (HasPrimary() && !run_.dataComplete) {
    QByteArray info(1024, '\0');
    const int32_t s = DeviceApi::laLogGetInfo(int32_t(slots_[0]), info.data());
    if (s == 4) {
      if (DeviceApi::laLogGetError(int32_t(slots_[0])) == 1) loggerNotResponding_ = true;
      run_.dataComplete = true;
    } else if (page_ && (s < 4 || s == 6)) {
      const bool silent = loggerNotResponding_ || DeviceApi::laLogGetError(int32_t(slots_[0])) == 1;
      page_->OnLoggerStatus(s, info, silent);
    }
  }
  if (!run_.dataComplete) {
    emit UpdateCaptureProgress(0, 0);
    return;
  }
  dataTimer_.stop();
  if (HasPrimary()) DeviceApi::laLogClose(int32_t(slots_[0]));
  running_ = false;
  emit UpdateCaptureProgress(0, 4);
  emit ClearRunning();
  if (page_) page_->OnLoggerEnded(loggerFilePath_);
}

void XRN_LaCapture::checkDataReady_LiveMode() {
  // Without a live run both the capture and the device count as done.
  LiveModeThreadHelper* live = page_ ? page_->LiveHelper() : nullptr;
  const bool finished = live ? live->IsLiveFinished() : true;
  const bool deviceDone = live ? live->IsDeviceFinished() : true;
  const double usage = live ? live->GetBufferUsage() : 0;
  if (finished) {
    // Once: a second stop would no longer drain but stop the run hard.
    if (!run_.liveStopAsked && page_) {
      run_.liveStopAsked = true;
      page_->onStopCapture();
    }
    return;
  }
  if (deviceDone) {
    emit UpdateCaptureProgress(usage, 26);
    return;
  }
  emit UpdateCaptureProgress(usage, 25);
  // The throttle sets how much one time-stamp read asks for: small reads
  // while the device buffer stays empty, large ones as it fills.
  int level = liveThrottle_.load();
  if (usage < 0.001)
    level = qMin(11, level + 1);
  else if (usage < 0.002)
    ;
  else if (usage < 0.005)
    level = qMax(5, level - 1);
  else if (usage < 0.02)
    level = 5;
  else
    level = 0;
  liveThrottle_ = level;
}

void XRN_LaCapture::StopCapture() {
  if (!running_) {
    if (run_.dataComplete) stopAfterCompletion_ = true;
    return;
  }
  if (!HasPrimary()) {
    dsoTimer_.stop();
    dataTimer_.stop();
    StartConversion();
    return;
  }
  switch (settings_.storageMode) {
    case 0: {
      uint64_t kept = 0;
      if (DeviceApi::paReadThreadStatus(int32_t(slots_[0]), &kept) != 0) stopRequested_ = true;
      break;
    }
    case 1: {
      run_.captureStopTime = NowMs();
      stopRequested_ = true;
      const qint64 u = UnitBytes();
      for (int i = 0; i < kMaxDevices; ++i) {
        if (slots_[size_t(i)] == kNoSlot) continue;
        uchar block[1024];
        if (run_.dataEndOf[size_t(i)] == -1 && ReadFwTrigInfo(block, i)) {
          const qint64 n = Word(block, 10);
          qint64 g = 0;
          if (settings_.clockMode >= 3)
            g = 4096;
          else if (IsTimeStampMode())
            g = (effectiveSize_ / 10 + u - 1) / u * u;
          else if (settings_.clockMode == 0)
            g = -5 * u;
          qint64 end = u * n + g;
          if (end < 0) end = 0;
          end = qMin(end, effectiveSize_);
          run_.dataEndOf[size_t(i)] = end;
          if (i == 0) run_.dataEnd = end;
        }
      }
      for (int i = 0; i < kMaxDevices; ++i)
        if (slots_[size_t(i)] != kNoSlot) DeviceApi::laSetTrigState(int32_t(slots_[size_t(i)]), 1);
      break;
    }
    case 3:
      for (int i = 0; i < kMaxDevices; ++i)
        if (slots_[size_t(i)] != kNoSlot) DeviceApi::laSetTrigState(int32_t(slots_[size_t(i)]), 1);
      stopRequested_ = true;
      break;
    case 2:
      // The status window's Stop, so that it shows the stop as well.
      if (page_ && page_->ShowsLoggerStatus())
        page_->PressLoggerStop();
      else
        onLaLogStop();
      break;
    default:
      break;
  }
  for (int i = 0; i < kMaxDevices; ++i)
    if (slots_[size_t(i)] != kNoSlot) DeviceApi::paSetWatchDog(int32_t(slots_[size_t(i)]), 1);
}

void XRN_LaCapture::AbortCapture(bool closing) {
  pageClosing_ = closing;
  if (!running_) {
    dsoTimer_.stop();
    dataTimer_.stop();
  }
  if (settings_.storageMode == 2) {
    if (HasPrimary() && DeviceApi::laLogCancel(int32_t(slots_[0]))) {
      dsoTimer_.stop();
      dataTimer_.stop();
    }
    return;
  }
  if (settings_.storageMode == 4) return;
  if (settings_.storageMode == 1 && deviceCount_ > 1) {
    for (int i = 0; i < kMaxDevices; ++i)
      if (slots_[size_t(i)] != kNoSlot) DeviceApi::laStop(int32_t(slots_[size_t(i)]));
    dsoTimer_.stop();
    dataTimer_.stop();
    return;
  }
  if (HasPrimary()) {
    uint64_t kept = 0;
    if (DeviceApi::paReadThreadStatus(int32_t(slots_[0]), &kept) != 0) {
      dsoTimer_.stop();
      dataTimer_.stop();
    }
  }
  if (closing) {
    // A closing page takes its devices down with it: nothing polls them any more.
    dsoTimer_.stop();
    dataTimer_.stop();
    for (int i = 0; i < kMaxDevices; ++i) {
      if (slots_[size_t(i)] == kNoSlot || !running_) continue;
      DeviceApi::paStop(int32_t(slots_[size_t(i)]));
      DeviceApi::laStop(int32_t(slots_[size_t(i)]));
    }
    running_ = false;
    emit sig_ExitStop();
  }
}

XRNConvertWfmThread::Settings XRN_LaCapture::ConversionSettings() const {
  XRNConvertWfmThread::Settings s;
  s.timeStampStorage = IsTimeStampMode();
  if (s.timeStampStorage && page_) {
    const QList<int> list = page_->RecordLengthList(settings_.selectedRate, settings_.trigger.triggerType());
    int width = list.isEmpty() ? settings_.channelMode : list.last();
    for (int v : list) {
      if (v >= settings_.channelMode) {
        width = v;
        break;
      }
    }
    s.sampleBits = width;
  } else {
    s.sampleBits = settings_.channelMode;
  }
  s.stateClock = settings_.clockMode != 0;
  s.sampleRate = settings_.selectedRate;
  if (settings_.clockMode != 0 && !s.timeStampStorage && settings_.extClockSpeed != 0) {
    double rate = settings_.extClockSpeed;
    for (int k = 0; k < settings_.extClockUnit; ++k) rate *= 1000;
    s.sampleRate = quint64(rate);
  }
  s.highRateShift = IsHighRatePodB();
  s.noGap = IsFullMaskAllowed();
  s.triggerIndex = run_.trigOffset[0];
  s.deviceCount = qMax(1, deviceCount_);
  return s;
}

void XRN_LaCapture::StartConversion() {
  if (pageClosing_) return;
  // The software filter runs again over every new capture while it is on.
  swNewCapturePending_ = true;
  if (!rawBuffer_ || !store_) {
    emit UpdateCaptureProgress(0, 4);
    return;
  }
  if (conversion_) {
    conversion_->onExitStop();
    conversion_->wait();
  }
  const XRNConvertWfmThread::Settings s = ConversionSettings();
  // The conversion reads into its own work buffer: in PC-RAM captures the
  // raw buffer is the ring it reads from, and a chunk copied into it would
  // overwrite data not yet read.
  conversionBuffer_.assign(size_t(kWorkBufferSize), 0);
  auto* thread =
      new XRNConvertWfmThread(*store_, *this, conversionBuffer_.data(), quint64(conversionBuffer_.size()), s);
  connect(thread, &XRNConvertWfmThread::UpdateTrigPos, this, &XRN_LaCapture::on_UpdateTrigPos);
  connect(thread, &XRNConvertWfmThread::Done, this, &XRN_LaCapture::on_ThreadFinish);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  connect(this, &XRN_LaCapture::sig_ExitStop, thread, &XRNConvertWfmThread::onExitStop, Qt::DirectConnection);
  conversion_ = thread;
  conversionRunning_ = true;
  thread->start(QThread::InheritPriority);
}

void XRN_LaCapture::on_ThreadFinish() {
  conversionRunning_ = false;
  if (HasPrimary() && settings_.storageMode == 2) DeviceApi::laLogClose(-1);
  for (int i = 0; i < kMaxDevices; ++i) {
    if (slots_[size_t(i)] == kNoSlot) continue;
    DeviceApi::paStop(int32_t(slots_[size_t(i)]));
    DeviceApi::laStop(int32_t(slots_[size_t(i)]));
  }
  rawBuffer_.reset();
  rawBufferSize_ = 0;
  UpdatePodConnectMask();
  emit UpdateCaptureProgress(0, 4);
  EmitDataWidth();
  emit ClearRunning();
}

void XRN_LaCapture::on_UpdateTrigPos(qulonglong i64TrigPos, bool fTrigValid) {
  emit UpdateTrigCursorPos(i64TrigPos, fTrigValid);
}

void XRN_LaCapture::onLaLogStop() {
  run_.captureStopTime = NowMs();
  stopRequested_ = true;
  if (!HasPrimary()) return;
  QByteArray info(1024, '\0');
  const int32_t s = DeviceApi::laLogGetInfo(int32_t(slots_[0]), info.data());
  if (!DeviceApi::laLogStop(int32_t(slots_[0])) && s == 1) loggerNotResponding_ = true;
}

bool XRN_LaCapture::CancelLogging() {
  if (!running_ || !HasPrimary() || settings_.storageMode != 2) return false;
  if (page_ && page_->ShowsLoggerStatus())
    page_->RequestLoggerCancel();
  else
    onLaLogCancel();
  for (int i = 0; i < kMaxDevices; ++i)
    if (slots_[size_t(i)] != kNoSlot) DeviceApi::paSetWatchDog(int32_t(slots_[size_t(i)]), 1);
  return true;
}

void XRN_LaCapture::onLaLogCancel() {
  if (HasPrimary()) DeviceApi::laLogCancel(int32_t(slots_[0]));
}

void XRN_LaCapture::onLaSSDLogStop() {
  run_.captureStopTime = NowMs();
  stopRequested_ = true;
}
