// Settings slots: each setter updates the controller, pushes what the
// analyzer needs at once and tells the page.
#include <algorithm>
#include <cstring>

#include "ZqLARunCodes.h"
#include "core/TriggerClockRate.h"
#include "core/ValueFormat.h"
#include "core/logging/cSystemLog.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"

namespace {

quint64 LowBits(int n) { return n >= 64 ? ~0ull : (n <= 0 ? 0 : (1ull << n) - 1); }

void PutWord64(quint8* p, qint64 v) {
  for (int k = 0; k < 8; ++k) p[k] = quint8(quint64(v) >> (8 * k));
}

}  // namespace

void XRN_LaCapture::setVMIndex(int* pVMIdx, int iDevCnt) {
  deviceCount_ = qBound(0, iDevCnt, kMaxDevices);
  for (int i = 0; i < kMaxDevices; ++i)
    slots_[size_t(i)] = (pVMIdx && i < deviceCount_) ? uint32_t(pVMIdx[i]) : kNoSlot;
  modelCode_ = page_ ? page_->QueryModelId() : 0;
  if (deviceCount_ > 1) settings_.channelMode = requestedChannelMode_ = 64 * deviceCount_;
  EmitCaptureInfo();
  emit sig_UpdatePodBMapping(settings_.podBRequested, false);
}

void XRN_LaCapture::setChannelMode(int iChannel) {
  settings_.channelMode = deviceCount_ > 1 ? 64 * deviceCount_ : iChannel;
  if (!HasPrimary()) {
    deviceChannelWidth_ = 64;
    return;
  }
  if (IsTimeStampMode() && page_) {
    const quint64 clock = TriggerClockRate(settings_.selectedRate);
    quint64 q = clock ? settings_.selectedRate / clock : 1;
    if (q == 0) q = 1;
    const QList<int> list = page_->RecordLengthList(settings_.selectedRate, settings_.trigger.triggerType());
    const int32_t slot = int32_t(slots_[0]);
    if (IsRecord72Mode() && settings_.clockMode != 0) {
      if (settings_.channelMode == 128) {
        DeviceApi::paSetDDRParam(slot, 2, 6);
        deviceChannelWidth_ = 36;
      } else {
        DeviceApi::paSetDDRParam(slot, 2, 5);
        deviceChannelWidth_ = 16;
      }
      return;
    }
    int m = list.isEmpty() ? settings_.channelMode : list.first();
    for (int v : list) {
      if (v >= settings_.channelMode) {
        m = v;
        break;
      }
    }
    const int t = 32;
    quint64 v = quint64(m) * q + t;
    const int kind = settings_.trigger.triggerType();
    if (kind >= 8 && kind != 21) v += 32;
    quint64 unit = IsRecord72Mode() ? 64 : 1;
    quint64 width = IsRecord72Mode() ? 72 : 1;
    while (width < v) {
      unit *= 2;
      width *= 2;
    }
    deviceChannelWidth_ = int(width);
    SetChWidthAllDev(int(unit / q));
    return;
  }
  int maxCh = 64;
  int minCh = 8;
  if (page_)
    page_->SampleRateChannelLimits(settings_.trigger.triggerType(), settings_.selectedRate, &maxCh, &minCh);
  if (settings_.channelMode > maxCh) settings_.channelMode = maxCh;
  if (settings_.channelMode < minCh) settings_.channelMode = minCh;
  deviceChannelWidth_ = settings_.channelMode;
  SetChWidthAllDev(settings_.channelMode);
}

void XRN_LaCapture::setChannelMask(qulonglong i64ChMask) {
  settings_.channelMaskLow = i64ChMask;
  settings_.channelMaskHigh = 0;
}

void XRN_LaCapture::setChannelMask_128(qulonglong i64ChMaskL, qulonglong i64ChMaskH) {
  settings_.channelMaskLow = i64ChMaskL;
  settings_.channelMaskHigh = i64ChMaskH;
}

void XRN_LaCapture::ApplyPodBForRate(bool oldInForce) {
  if (settings_.selectedRate >= 2000000000ull) {
    emit sig_UpdatePodBMapping(settings_.podBRequested, false);
    podBInForce_ = settings_.podBRequested;
  } else {
    emit sig_UpdatePodBMapping(false, false);
    podBInForce_ = false;
  }
  on_AdjTriggerChannel(podBInForce_, oldInForce);
}

void XRN_LaCapture::setSampleRate(qlonglong i64SampleRate) {
  quint64 r = quint64(qMax<qlonglong>(0, i64SampleRate));
  if (deviceCount_ > 1) r = qMin<quint64>(r, 250000000ull);
  for (int i = 0; i < kMaxDevices; ++i)
    if (slots_[size_t(i)] != kNoSlot) DeviceApi::paSetSampleRate(int32_t(slots_[size_t(i)]), r);
  const quint64 previous = settings_.trigger.sampleRate();
  settings_.selectedRate = r;
  settings_.trigger.setSampleRate(r);
  // The state-machine kind's image is its compiled program, not the block.
  if (settings_.trigger.triggerType() <= 7 && settings_.trigger.triggerType() != kClauseKind && !cmdImage_.isEmpty())
    SetTriggerImage(settings_.trigger.block(), kLevelImageSize);
  AdjustChannelModeToSampleRate();
  ApplyPodBForRate(podBInForce_);
  if (r > 300000000ull && settings_.clockMode != 0 && r != 333000000ull && r != 400000000ull) setClockMode(0);
  if (r != previous) settings_.trigger.setFlags(settings_.trigger.flags() & ~0x80u);
  UpdateTriggerImageForRate();
  // The text follows the clock of the new rate; at 2 GHz and above the
  // device gets no filter, which the waveform area is told too.
  const GlitchFilterSetting glitch = GetGlitchFilterSetting();
  const bool active = GlitchFilterSetting::IsActive(glitch);
  const QString text = GlitchFilterText(TriggerClockRate(r), glitch);
  if (r < 2000000000ull) {
    emit sig_UpdateGlitchFilter(text, !active);
    emit sig_UpdateGlitchFilterData(settings_.glitchFilter.data(), 16, settings_.glitchFilter[16]);
  } else {
    emit sig_UpdateGlitchFilter(text, true);
    emit sig_UpdateGlitchFilterData(settings_.glitchFilter.data(), 16, 0);
  }
  EmitCaptureInfo();
}

void XRN_LaCapture::setClockMode(int i32ClockMode) {
  int m = i32ClockMode;
  if (deviceCount_ > 1 && m >= 3) m = 0;
  settings_.clockMode = m;
  quint8* s = settings_.stateClock.data();
  if (m != 6) std::memset(s, 0, 36);
  switch (m) {
    case 1:
      s[2] = 1;
      PutWord64(s + 12, -2);
      PutWord64(s + 28, -2);
      PutWord64(s + 4, -1);
      PutWord64(s + 20, -1);
      break;
    case 2:
      s[2] = 1;
      PutWord64(s + 4, -2);
      PutWord64(s + 20, -2);
      PutWord64(s + 12, -1);
      PutWord64(s + 28, -1);
      break;
    case 3:
    case 4:
    case 5:
      s[0] = (m == 3 || m == 5) ? 1 : 0;
      s[1] = (m == 4 || m == 5) ? 1 : 0;
      for (int o : {4, 12, 20, 28}) PutWord64(s + o, -1);
      break;
    default:
      // Mode 6 keeps the settings of the state advanced dialog.
      break;
  }
  if (m != 0 && settings_.selectedRate != 333000000ull && settings_.selectedRate != 400000000ull) {
    const bool fast = page_ && page_->IsRecord72Model(page_->QueryModelId());
    setSampleRate(fast ? 400000000 : 333000000);
  }
  if (m != 0 && !settings_.stateAdvanced && settings_.memoryDepth > 0x3E800000ll)
    settings_.memoryDepth = 0x3E800000ll;
  EmitCaptureInfo();
  UpdateTriggerImageForRate();
}

void XRN_LaCapture::onExtClkSpeedChanged(double dbExtClkSpeed, int iUnit) {
  settings_.extClockSpeed = dbExtClkSpeed;
  settings_.extClockUnit = iUnit;
}

void XRN_LaCapture::onUpdateSchmitt(bool fEnable, bool fThresByTip) {
  settings_.schmitt = fEnable;
  settings_.thresholdByTip = fThresByTip;
}

void XRN_LaCapture::setLaMode(int iUniqueID, bool fNoThreshold) {
  quint64 maxRate = 200000000ull;
  bool ocCapable = false;
  if (!page_ || !page_->ModeCapabilities(iUniqueID, &maxRate, &ocCapable)) {
    maxRate = 200000000ull;
    ocCapable = false;
  }
  if (settings_.selectedRate > maxRate) settings_.selectedRate = maxRate;
  if (HasPrimary()) {
    if (!SelectDeviceProtocolOC(int(slots_[0]), uint32_t(iUniqueID), settings_.selectedRate, IsHighRatePodB(),
                                (IsOcMode() && ocCapable) ? 1 : 0)) {
      WriteSystemLog(3,
                     QStringLiteral("XRN_LaCapture::setLaMode: F/W load failed (VM %1, ID 0x%2, %3 Hz)")
                         .arg(slots_[0])
                         .arg(uint(iUniqueID), 0, 16)
                         .arg(settings_.selectedRate)
                         .toUtf8(),
                     __LINE__);
    }
  }
  const bool changed = iUniqueID != settings_.firmwareModeId;
  settings_.firmwareModeId = iUniqueID;
  if (!fNoThreshold) SetXRN_AllLAThres();
  setSampleRate(qlonglong(settings_.selectedRate));
  if (changed) DeleteTriggerImage();
}

void XRN_LaCapture::setThreshold(int iThreshold_mv) {
  if (HasPrimary()) DeviceApi::paSetLAThresholdEx(int32_t(slots_[0]), iThreshold_mv, 0);
  settings_.thresholds[0] = iThreshold_mv;
  if (HasPrimary()) DeviceApi::paSendCmd(int32_t(slots_[0]), zqlarun::kCmdThresholds, nullptr, 0);
}

void XRN_LaCapture::setThreshold(int iThreshold_mv, int iPOD) {
  if (iPOD == -1) {
    if (HasPrimary()) DeviceApi::paSendCmd(int32_t(slots_[0]), zqlarun::kCmdThresholds, nullptr, 0);
    return;
  }
  if (iPOD < 0 || iPOD >= kPodCount) return;
  if (HasPrimary()) DeviceApi::paSetLAThresholdEx(int32_t(slots_[0]), iThreshold_mv, uint32_t(iPOD));
  settings_.thresholds[size_t(iPOD)] = iThreshold_mv;
}

void XRN_LaCapture::SendThresholdsIfChanged() {
  if (std::memcmp(lastSentThresholds, settings_.thresholds.data(), sizeof lastSentThresholds) == 0) return;
  std::memcpy(lastSentThresholds, settings_.thresholds.data(), sizeof lastSentThresholds);
  if (!HasPrimary()) return;
  for (int i = 0; i < kPodCount; ++i)
    DeviceApi::paSetLAThresholdEx(int32_t(slots_[0]), settings_.thresholds[size_t(i)], uint32_t(i));
  DeviceApi::paSendCmd(int32_t(slots_[0]), zqlarun::kCmdThresholds, nullptr, 0);
}

void XRN_LaCapture::onMemoryChanged() {
  // The configuration dialog belongs to the page; it applies its result
  // through the setters, which end here.
  qint64 h = settings_.memoryDepth / (1ll << 20);
  if (h == 0) h = 250;
  rawBuffer_.reset();
  rawBufferSize_ = 0;
  settings_.memoryDepth = h * (1ll << 20);
  EmitCaptureInfo();
  ApplyPodBForRate(podBInForce_);
}

void XRN_LaCapture::ApplyMemoryDepth(qint64 bytes) {
  settings_.memoryDepth = qMax<qint64>(0, bytes) / (1ll << 20) * (1ll << 20);
  if (settings_.memoryDepth == 0) settings_.memoryDepth = 0xFA00000;
  if (settings_.clockMode != 0 && !settings_.stateAdvanced && settings_.memoryDepth > 0x3E800000ll)
    settings_.memoryDepth = 0x3E800000ll;
  onMemoryChanged();
}

void XRN_LaCapture::SetTimeStampMode(bool on) {
  settings_.trigger.setFlags(on ? (settings_.trigger.flags() | 2u) : (settings_.trigger.flags() & ~2u));
  onMemoryChanged();
}

void XRN_LaCapture::SetPodBMappingAndConfigure(bool on) {
  settings_.podBRequested = on;
  onMemoryChanged();
}

bool XRN_LaCapture::SetStorageMode(int mode) {
  if (mode == 1 || ((mode == 2 || mode == 3) && deviceCount_ <= 1)) {
    settings_.storageMode = mode;
    if (mode == 2) {
      settings_.trigger.setFlags(settings_.trigger.flags() | 2u);
      settings_.trigger.setTriggerType(0);
    }
    onMemoryChanged();
    return true;
  }
  return false;
}

void XRN_LaCapture::ApplyStorageMode(int mode) {
  if (mode < 0 || mode > 4) return;
  settings_.storageMode = deviceCount_ > 1 ? 1 : mode;
  if (settings_.storageMode == 2 || settings_.storageMode == 4) settings_.trigger.setTriggerType(0);
  onMemoryChanged();
}

void XRN_LaCapture::EmitCaptureInfo() {
  int c = settings_.channelMode;
  if (deviceCount_ <= 1 && page_ && page_->DeviceChannels() < c) c = page_->DeviceChannels();
  emit sig_UpdateCaptureInfo(&settings_.trigger, uint(settings_.firmwareModeId), settings_.thresholds.data(),
                             settings_.clockMode, settings_.storageMode, c, settings_.schmitt,
                             settings_.thresholdByTip);
  const QString channels = deviceCount_ <= 1
                               ? QString::number(c)
                               : QStringLiteral("%1x%2").arg(64 * deviceCount_).arg(deviceCount_);
  QString memory;
  QString icon;
  switch (settings_.storageMode) {
    case 0:
    case 3:
      memory = FormatSizeMByte(settings_.memoryDepth);
      icon = QStringLiteral(":/icon/res/PCRam.png");
      break;
    case 1:
      memory = FormatSizeMbit(settings_.memoryDepth * 8);
      icon = QStringLiteral(":/icon/res/DeviceRam.png");
      break;
    case 4:
      icon = QStringLiteral(":/icon/res/SSDLog.png");
      break;
    default:
      icon = QStringLiteral(":/icon/res/DORAZ.png");
      break;
  }
  emit sig_UpdateMemory(memory, channels, icon);
}

void XRN_LaCapture::EmitDataWidth() {
  const int n = settings_.channelMode;
  quint64 low = 0;
  quint64 high = 0;
  if (n < 64) {
    low = LowBits(n);
  } else if (n == 64) {
    low = ~0ull;
  } else if (n < 128) {
    low = ~0ull;
    high = LowBits(n - 64);
  } else {
    low = high = ~0ull;
  }
  if (settings_.trigger.sampleRate() >= 2000000000ull && settings_.podBRequested) {
    emit sig_UpdateDataWidth(low << 4, high);
  } else if (IsFullMaskAllowed()) {
    emit sig_UpdateDataWidth(low, high);
  } else {
    emit sig_UpdateDataWidth((low & 0xFFFFFFFFull) | ((low & 0xFFFFFFFF00000000ull) << 4), 0);
  }
}
