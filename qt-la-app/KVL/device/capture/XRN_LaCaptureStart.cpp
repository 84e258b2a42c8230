// Capture start: firmware load and the start routine of each storage mode.
// The settings they push are written once, in XRN_LaCaptureSend.cpp.
#include <QDir>
#include <QThread>

#include <cstring>

#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/capture/LaCapturePage.h"
#include "core/TriggerClockRate.h"
#include "core/WorkDirectories.h"
#include "device/capture/XRN_LaCapture.h"
#include "core/logging/cSystemLog.h"
#include "core/pagefile/zQDataStream.h"

bool XRN_LaCapture::LoadCaptureFirmware(uint32_t slot, bool highRate, bool oc) {
  const bool ok = SelectDeviceProtocolOC(int(slot), uint32_t(settings_.firmwareModeId),
                                         settings_.selectedRate, highRate, oc ? 1 : 0);
  if (!ok) {
    fwLoadFailed_ = true;
    WriteSystemLog(
        5,
        QStringLiteral("XRN_LaCapture: F/W load failed, capture not run (VM %1, ID 0x%2, %3 Hz, slot "
                       "%4, OC %5)")
            .arg(slot)
            .arg(uint(settings_.firmwareModeId), 0, 16)
            .arg(settings_.selectedRate)
            .arg(highRate ? 1 : 0)
            .arg(oc ? 1 : 0)
            .toUtf8(),
        __LINE__);
  }
  return ok;
}

bool XRN_LaCapture::ApplyDeviceCaptureSettings(int device) {
  const uint32_t slotU = slots_[size_t(device)];
  if (slotU == kNoSlot) return true;
  if (!SendCaptureSettings(device, SendFamily::DeviceMemory)) return false;
  const int32_t slot = int32_t(slotU);
  const bool skip = settings_.trigger.triggerType() == 0 || IsTimeStampMode();
  skipLeadingZeroOf_[size_t(device)] = skip;
  if (device == 0) skipLeadingZero_ = skip;
  const quint64 position = qMin<quint64>(settings_.trigger.triggerPosition(), 99);
  const qint64 memory =
      (page_ && page_->DeviceMemorySize() != 0) ? settings_.memoryDepth / 1048576 : rawBufferSize_;
  DeviceApi::laSetTrigPos(slot, int32_t(memory), uint32_t(position));
  return true;
}

bool XRN_LaCapture::IsOcMode() const {
  if (!HasPrimary()) return false;
  int32_t value = 0;
  if (!DeviceApi::paGetInfo(int32_t(slots_[0]), zqlarun::kInfoDoubleRate, &value) || value == 0) return false;
  const quint64 clock = TriggerClockRate(settings_.selectedRate);
  const quint64 ratio = clock ? qMax<quint64>(1, settings_.selectedRate / clock) : 1;
  const quint64 width = quint64(settings_.channelMode) * ratio + (IsTimeStampMode() ? 32 : 0);
  return page_ && width > quint64(page_->MaxRecordLength());
}

bool XRN_LaCapture::IsRecord72Mode() const {
  const int kind = settings_.trigger.triggerType();
  if (kind > 3 && kind != 7) return false;
  if (settings_.clockMode == 0 && settings_.trigger.sampleRate() < 500000000ull) return false;
  if (!IsTimeStampMode()) return false;
  return page_ && page_->IsRecord72Model(modelCode_ ? modelCode_ : page_->QueryModelId());
}

void XRN_LaCapture::CommonStartReset(bool clearReadCounters) {
  run_.Reset(settings_.storageMode == 3, clearReadCounters);
}

void XRN_LaCapture::StartCaptureByStorageMode() {
  if (!cmdImage_.isEmpty() && cmdImageLength_ != 0) {
    RebuildTriggerBlock();
  } else {
    settings_.trigger.setTriggerType(0);
    ApplyTriggerSetting(false);
  }
  effectiveSize_ = IsRecord72Mode() ? settings_.memoryDepth * 72 / 64 : settings_.memoryDepth;
  switch (settings_.storageMode) {
    case 0:
      StartCapturePcRam();
      break;
    case 1:
      StartCaptureDeviceMemory();
      break;
    case 2:
      StartCaptureLogging();
      break;
    case 3:
      StartCaptureLive();
      break;
    default:
      // Logging and live streaming run through their own engines.
      break;
  }
}

void XRN_LaCapture::StartCaptureDeviceMemory() {
  CommonStartReset(true);
  if (dataTimer_.isActive()) return;
  emit sig_DataChange();
  if (!rawBuffer_) {
    onMemoryChanged();
    rawBuffer_.reset(new uchar[kWorkBufferSize]());
    rawBufferSize_ = kWorkBufferSize;
  }
  if (!HasPrimary()) return;
  if (deviceCount_ >= 2 && !StartSecondaryDevices()) {
    if (fwLoadFailed_) AbortCaptureStart();
    return;
  }
  if (!ApplyDeviceCaptureSettings(0)) {
    AbortCaptureStart();
    return;
  }
  const int32_t slot = int32_t(slots_[0]);
  if (!cmdImage_.isEmpty()) {
    DeviceApi::paSendCmd(slot, zqlarun::kCmdSettings, cmdImage_.data(), int32_t(cmdImageLength_));
    WaitForDevice();
    captureTime_ = NowMs();
    DeviceApi::laRun(slot);
    uchar block[1024];
    ReadFwTrigInfo(block, 0);
  }
  running_ = true;
  dataTimer_.start(100);
  emit sig_UpdateCaptureTime(qulonglong(captureTime_));
}

bool XRN_LaCapture::StartSecondaryDevices() {
  for (int n = deviceCount_ - 1; n >= 1; --n) {
    const uint32_t slotU = slots_[size_t(n)];
    if (slotU == kNoSlot) continue;
    if (!ApplyDeviceCaptureSettings(n)) return false;
    const int32_t slot = int32_t(slotU);
    DeviceApi::paSetTrigIn(slot, true);
    DeviceApi::paSetPassCnt(slot, 0);
    QByteArray image(kLevelImageSize, '\0');
    ResetLevelTrigImageBytes(reinterpret_cast<uint8_t*>(image.data()), true);
    DeviceApi::paSendCmd(slot, zqlarun::kCmdSettings, image.data(), kLevelImageSize);
    WaitForDevice();
    captureTime_ = NowMs();
    DeviceApi::laRun(slot);
    bool ready = false;
    for (int attempt = 0; attempt < 100 && !ready; ++attempt) {
      uchar block[1024];
      const bool valid = ReadFwTrigInfo(block, n);
      const quint32 word14 =
          quint32(block[56]) | quint32(block[57]) << 8 | quint32(block[58]) << 16 | quint32(block[59]) << 24;
      ready = valid && ((word14 & 0x10000u) || IsTimeStampMode());
      if (!ready && commandSettleMs_ > 0) QThread::msleep(100);
    }
    if (!ready) return false;
  }
  return true;
}

void XRN_LaCapture::StartCapturePcRam() {
  if (deviceCount_ > 1) return;
  CommonStartReset(false);
  if (dataTimer_.isActive()) return;
  emit sig_DataChange();
  if (!HasPrimary()) return;
  const int32_t slot = int32_t(slots_[0]);
  if (cmdImage_.isEmpty()) {
    settings_.trigger.setTriggerType(0);
    ApplyTriggerSetting(true);
  }
  if (settings_.trigger.flags() & 0x80u) settings_.selectedRate = 200000000;
  quint64 low = 0;
  quint64 high = 0;
  DeviceMasks(&low, &high);
  settings_.trigger.setFlags(settings_.trigger.flags() | 2u);
  DeviceApi::laStop(slot);
  if (!LoadCaptureFirmware(slots_[0], IsHighRatePodB(), IsOcMode())) {
    AbortCaptureStart();
    return;
  }
  PushStreamingSettings(slot, low, high);

  qint64 v = page_ ? page_->MaxRecordLength() : 64;
  if (IsOcMode()) v *= 2;
  const qint64 w = v * settings_.memoryDepth / (settings_.channelMode + v + 64);
  const qint64 size = qMax<qint64>(1024, w & ~qint64(1023));
  rawBuffer_.reset(new uchar[size_t(size)]());
  rawBufferSize_ = size;
  captureTime_ = NowMs();
  const int kind = settings_.trigger.triggerType();
  readThreadLength_ = DeviceApi::paReadThread(slot, rawBuffer_.get(), quint64(size), kind == 0,
                                              kind == 0 ? 0 : int32_t(settings_.trigger.triggerPosition()));
  if (readThreadLength_ == 0) {
    // The library took no ring: nothing would ever arrive, so the capture
    // fails here instead of finishing empty.
    WriteSystemLog(5, QByteArray("XRN_LaCapture: the PC-RAM read thread did not start"), __LINE__);
    AbortCaptureStart();
    return;
  }
  running_ = true;
  dataTimer_.start(100);
  emit sig_UpdateCaptureTime(qulonglong(captureTime_));
}

void XRN_LaCapture::AbortCaptureStart() {
  for (int i = 0; i < kMaxDevices; ++i) {
    if (slots_[size_t(i)] == kNoSlot) continue;
    DeviceApi::paStop(int32_t(slots_[size_t(i)]));
    DeviceApi::laStop(int32_t(slots_[size_t(i)]));
  }
  dsoTimer_.stop();
  dataTimer_.stop();
  running_ = false;
  emit sig_FwLoadFailed();
}

void XRN_LaCapture::ReportFwLoadFailure() {
  emit UpdateCaptureProgress(0, 28);
  emit ClearRunning();
}

void XRN_LaCapture::SetXRN_AllLAThres() {
  if (!HasPrimary()) return;
  const int32_t slot = int32_t(slots_[0]);
  for (int i = 0; i < kPodCount; ++i)
    DeviceApi::paSetLAThresholdEx(slot, settings_.thresholds[size_t(i)], uint32_t(i));
  DeviceApi::paSendCmd(slot, zqlarun::kCmdThresholds, nullptr, 0);
}

void XRN_LaCapture::SetChWidthAllDev(int iChNum) {
  const int devices = deviceCount_ < 2 ? 1 : deviceCount_;
  for (int i = 0; i < devices; ++i)
    if (slots_[size_t(i)] != kNoSlot) DeviceApi::paSetChWidth(int32_t(slots_[size_t(i)]), iChNum);
}

void XRN_LaCapture::AdjustChannelModeToSampleRate() {
  if (deviceCount_ > 1 || !page_) return;
  const int before = settings_.channelMode;
  if (requestedChannelMode_ != -1) settings_.channelMode = requestedChannelMode_;
  modelCode_ = page_->QueryModelId();
  QList<int> candidates = page_->RecordLengthList(settings_.selectedRate, settings_.trigger.triggerType());
  if (!IsTimeStampMode()) {
    int maxCh = 0;
    int minCh = 0;
    page_->SampleRateChannelLimits(settings_.trigger.triggerType(), settings_.selectedRate, &maxCh, &minCh);
    candidates.clear();
    for (int c = qMax(1, minCh); c <= maxCh; c *= 2) candidates.append(c);
  }
  if (candidates.isEmpty()) return;
  int chosen = candidates.last();
  for (int c : candidates) {
    if (c >= settings_.channelMode) {
      chosen = c;
      break;
    }
  }
  settings_.channelMode = chosen;
  if (chosen != before) {
    emit sig_UpdateCaptureInfo(&settings_.trigger, uint(settings_.firmwareModeId),
                               settings_.thresholds.data(), settings_.clockMode, settings_.storageMode,
                               chosen, settings_.schmitt, settings_.thresholdByTip);
    EmitCaptureInfo();
  }
}

int XRN_LaCapture::EstimateWaveformMemory() {
  setChannelMode(settings_.channelMode);
  const int bits = qMax(1, deviceChannelWidth_);
  qint64 records = settings_.memoryDepth / bits;
  if (!IsTimeStampMode()) records /= 10;
  return int((records * (settings_.channelMode / 8 + 8)) >> 17);
}

bool XRN_LaCapture::PrepareLogging() {
  CommonStartReset(false);
  if (dataTimer_.isActive()) return false;
  emit sig_DataChange();
  rawBuffer_.reset();
  rawBufferSize_ = 0;
  if (!HasPrimary()) return false;
  const int32_t slot = int32_t(slots_[0]);
  if (settings_.trigger.flags() & 0x80u) settings_.selectedRate = 200000000;
  quint64 low = 0;
  quint64 high = 0;
  DeviceMasks(&low, &high);
  settings_.trigger.setTriggerType(0);
  settings_.trigger.setFlags(settings_.trigger.flags() | 2u);
  ApplyTriggerSetting(true);
  DeviceApi::laStop(slot);
  const bool oc = IsOcMode();
  if (!LoadCaptureFirmware(slots_[0], IsHighRatePodB(), oc)) {
    AbortCaptureStart();
    return false;
  }
  PushStreamingSettings(slot, low, high);
  DeviceApi::laLogInit(slot);
  captureTime_ = NowMs();

  QByteArray block;
  zQDataStream out(&block, QIODevice::WriteOnly);
  if (page_) page_->SaveSettingsToStream(out);
  out << qint32(oc ? 1 : 0);
  out.Close();
  logUserParameters_ = block;
  logUserFlag_ = oc ? 1 : 0;
  return true;
}

void XRN_LaCapture::StartCaptureLogging() {
  if (!PrepareLogging()) return;
  QString folder = settings_.loggerFolder;
  if (!QDir(folder).exists()) QDir().mkpath(folder);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = GetWorkingDirectory();
  loggerNotResponding_ = false;
  char name[260] = {};
  const int32_t slot = int32_t(slots_[0]);
  DeviceApi::laLogStart(slot, folder.toUtf8().constData(), logUserParameters_.constData(),
                        int32_t(logUserParameters_.size()), name, int32_t(sizeof name), 0xBB800000ull);
  name[sizeof name - 1] = 0;
  loggerFilePath_ = QString::fromUtf8(name);
  QByteArray info(1024, '\0');
  const int32_t state = DeviceApi::laLogGetInfo(slot, info.data());
  // The page shows the logger status window; the time limit presses its stop.
  const int autoStop = settings_.timeLimitEnabled && settings_.timeLimitMs > 0 ? settings_.timeLimitMs : 0;
  if (page_) page_->OnLoggerStarted(state, info, loggerFilePath_, autoStop);
  if (autoStop > 0 && !(page_ && page_->ShowsLoggerStatus()))
    QTimer::singleShot(autoStop, this, &XRN_LaCapture::onLaLogStop);
  running_ = true;
  dataTimer_.start(100);
  emit sig_UpdateCaptureTime(qulonglong(captureTime_));
}

bool XRN_LaCapture::StartCaptureLive() {
  CommonStartReset(false);
  liveThrottle_ = 1;
  if (dataTimer_.isActive()) return false;
  emit sig_DataChange();
  if (!rawBuffer_) {
    rawBuffer_.reset(new uchar[kWorkBufferSize]());
    rawBufferSize_ = kWorkBufferSize;
  }
  // Every device gets the settings; the trigger position, image and run go
  // to the primary device.
  for (int i = 0; i < kMaxDevices; ++i) {
    if (slots_[size_t(i)] == kNoSlot) continue;
    if (!SendCaptureSettings(i, SendFamily::Live)) {
      AbortCaptureStart();
      return false;
    }
  }
  if (!HasPrimary()) return false;
  const int32_t primary = int32_t(slots_[0]);
  skipLeadingZero_ = settings_.trigger.triggerType() == 0 || IsTimeStampMode();
  const qint64 deviceMemory = page_ ? page_->DeviceMemorySize() : 0;
  DeviceApi::laSetTrigPos(primary, int32_t(qMin<qint64>(deviceMemory, 0x7FFFFFFF)), 1);
  if (!cmdImage_.isEmpty()) {
    DeviceApi::paSendCmd(primary, zqlarun::kCmdSettings, cmdImage_.data(), int32_t(cmdImageLength_));
    WaitForDevice();
    captureTime_ = NowMs();
    DeviceApi::laRun(primary);
  }
  running_ = true;
  dataTimer_.start(100);
  emit sig_UpdateCaptureTime(qulonglong(captureTime_));
  return false;
}

void XRN_LaCapture::StopLiveDevice() {
  if (HasPrimary()) {
    DeviceApi::paStop(int32_t(slots_[0]));
    DeviceApi::laStop(int32_t(slots_[0]));
  }
  dataTimer_.stop();
  running_ = false;
}

void XRN_LaCapture::StopLiveThread() { StopLiveDevice(); }
