// The settings a capture pushes to each analyzer, written once for the
// storage families: device memory (each device of a stack) and live
// streaming send the same sequence apart from a few steps, PC-RAM and
// logger captures their own streaming form. The order of the calls is the
// device library's: the firmware load resets what was sent before it.
#include <QDir>
#include <QFile>

#include "core/EnvSettings.h"
#include "core/ProgramConfig.h"
#include "core/TriggerClockRate.h"
#include "core/WorkDirectories.h"
#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"

namespace {

quint64 LowBits(int n) { return n >= 64 ? ~0ull : (n <= 0 ? 0 : (1ull << n) - 1); }

}  // namespace

void XRN_LaCapture::ChannelModeMasks(quint64* low, quint64* high) const {
  const int m = settings_.channelMode;
  if (m < 64) {
    *low = LowBits(m);
    *high = 0;
  } else if (m == 64) {
    *low = ~0ull;
    *high = 0;
  } else {
    *low = ~0ull;
    *high = m >= 128 ? ~0ull : LowBits(m - 64);
  }
  if (settings_.schmitt) *low &= 0xFFFFull;
}

void XRN_LaCapture::DeviceMasks(quint64* low, quint64* high) const {
  quint64 l = settings_.channelMaskLow;
  quint64 h = settings_.channelMaskHigh;
  if (deviceCount_ >= 2 && page_) {
    const int n = page_->DeviceChannels();
    l &= LowBits(n);
    h = n > 64 ? (h & LowBits(n - 64)) : 0;
  }
  if (IsHighRatePodB()) {
    l >>= 4;
    h = 0;
  } else if (!IsFullMaskAllowed()) {
    l = (l & 0xFFFFFFFFull) | ((l >> 4) & 0x0FFFFFFF00000000ull);
    h = 0;
  }
  *low = l;
  *high = h;
}

quint64 XRN_LaCapture::TriggerDelaySamples() const {
  const int kind = settings_.trigger.triggerType();
  if (kind < 0 || kind > 7 || settings_.selectedRate == 0) return 0xFFFFFFFFull;
  const quint64 psPerSample = 1000000000000ull / settings_.selectedRate;
  return psPerSample ? settings_.trigger.delay() / psPerSample : 0xFFFFFFFFull;
}

void XRN_LaCapture::SendTrigOutBehavior(uint32_t slot) {
  QFile file(QDir(GetWorkingDirectory()).filePath("TrigOutSetting.txt"));
  if (file.exists() && file.open(QIODevice::ReadOnly)) {
    const double width = QString::fromUtf8(file.readAll()).trimmed().toDouble();
    DeviceApi::paSetTrigOutBehavior(int32_t(slot), true, uint32_t(width > 0 ? width : 0));
    return;
  }
  const qint64 option = GetEnvSetting(8).toLongLong();
  const quint64 clock = TriggerClockRate(settings_.selectedRate);
  if (option > 0 && clock != 0) {
    const double width = double(option) * 1e6 / (1e12 / double(clock)) * 0.0625;
    DeviceApi::paSetTrigOutBehavior(int32_t(slot), true, uint32_t(width));
  } else {
    DeviceApi::paSetTrigOutBehavior(int32_t(slot), false, 0);
  }
}

bool XRN_LaCapture::SendCaptureSettings(int device, SendFamily family) {
  const bool live = family == SendFamily::Live;
  const uint32_t slotU = slots_[size_t(device)];
  const int32_t slot = int32_t(slotU);
  if (live)
    DeviceApi::paSetDDRParam(slot, 6, 1);
  else
    DeviceApi::paSetAutoRef(slot, (device > 0 && deviceCount_ >= 2) ? 1 : 0);
  if (settings_.trigger.flags() & 0x80u) settings_.selectedRate = 200000000;
  quint64 low = 0;
  quint64 high = 0;
  DeviceMasks(&low, &high);
  if (cmdImage_.isEmpty()) {
    settings_.trigger.setTriggerType(0);
    ApplyTriggerSetting(true);
  }
  const quint8* state = settings_.stateClock.data();
  if (settings_.clockMode == 0 && levelPageValue_ != 0) state += 36;
  // The library takes the 36-byte block by its address in the 64-bit argument.
  DeviceApi::paSetStateModeEx(slot, settings_.clockMode != 0, quint64(quintptr(state)));
  DeviceApi::laStop(slot);
  if (!LoadCaptureFirmware(slotU, IsHighRatePodB(), IsOcMode())) return false;
  DeviceApi::paSetWatchDog(slot, 0);
  DeviceApi::paSetSampleRate(slot, settings_.selectedRate);
  setChannelMode(settings_.channelMode);
  DeviceApi::paEnablePureLAMode(slot, true);
  DeviceApi::paEnableLAMode(slot, !IsTimeStampMode());
  DeviceApi::paEnableNoPAMode(slot, true);
  DeviceApi::paSetSchmittEnable(slot, settings_.schmitt);
  if (live) {
    // Live streaming sets the primary device's sixteen thresholds.
    SetXRN_AllLAThres();
  } else {
    for (int p = 0; p < 4; ++p)
      DeviceApi::paSetLAThresholdEx(slot, settings_.thresholds[size_t(p)], uint32_t(p));
    DeviceApi::paSendCmd(slot, zqlarun::kCmdThresholds, nullptr, 0);
  }
  DeviceApi::paSetTrigDelay(slot, uint32_t(TriggerDelaySamples()));
  // A stack of devices is deskewed by its primary's reference, not per device.
  if (live || deviceCount_ < 2)
    DeviceApi::paSetChannelDeskew(slot, quint64(quintptr(settings_.deskew.data())), kDeskewSize);
  DeviceApi::paSetPassCnt(slot, uint32_t(settings_.trigger.passCount()));
  quint64 modeLow = 0;
  quint64 modeHigh = 0;
  ChannelModeMasks(&modeLow, &modeHigh);
  low &= modeLow;
  if (IsHighRatePodB()) {
    DeviceApi::paSetChMaskLo(slot, low << 32);
    DeviceApi::paSetChMaskHi(slot, ((high & modeHigh) << 32) | (low >> 32));
  } else {
    DeviceApi::paSetChMaskLo(slot, low);
    DeviceApi::paSetChMaskHi(slot, high & modeHigh);
  }
  if (live) {
    DeviceApi::paSetDDRParam(slot, 0, 1);
    DeviceApi::paSetDDRParam(slot, 6, 1);
    DeviceApi::paSetDDRParam(slot, 3, 0);
  } else {
    DeviceApi::paSetDDRParam(slot, 0, 0);
    DeviceApi::paSetDDRParam(slot, 3, 0);
    int32_t fan = GetFanControlMode();
    DeviceApi::paSetInfo(slot, zqlarun::kSetInfoFanControl, &fan);
  }
  DeviceApi::paEnableExtPin(slot, false);
  DeviceApi::paSetGlitchFilter(slot, quint64(quintptr(settings_.glitchFilter.data())), 16,
                               settings_.selectedRate < 2000000000ull ? settings_.glitchFilter[16] : 0);
  if (live)
    DeviceApi::paSetTrigOutBehavior(slot, false, 0);
  else
    SendTrigOutBehavior(slotU);
  settings_.trigger.setSampleRate(settings_.selectedRate);
  DeviceApi::laSetTrigState(slot, 0);
  return true;
}

void XRN_LaCapture::PushStreamingSettings(int32_t slot, quint64 low, quint64 high) {
  DeviceApi::paSetWatchDog(slot, 0);
  DeviceApi::paSetSampleRate(slot, settings_.selectedRate);
  setChannelMode(settings_.channelMode);
  DeviceApi::paEnablePureLAMode(slot, true);
  DeviceApi::paEnableLAMode(slot, false);
  DeviceApi::paEnableNoPAMode(slot, true);
  const quint8* state = settings_.stateClock.data();
  if (settings_.clockMode == 0 && levelPageValue_ != 0) state += 36;
  DeviceApi::paSetStateModeEx(slot, settings_.clockMode != 0, quint64(quintptr(state)));
  DeviceApi::paSetSchmittEnable(slot, settings_.schmitt);
  SetXRN_AllLAThres();
  DeviceApi::paSetTrigDelay(slot, 0);
  DeviceApi::paSetChannelDeskew(slot, quint64(quintptr(settings_.deskew.data())), kDeskewSize);
  DeviceApi::paSetPassCnt(slot, 0);
  quint64 modeLow = 0;
  quint64 modeHigh = 0;
  ChannelModeMasks(&modeLow, &modeHigh);
  DeviceApi::paSetChMaskLo(slot, low & modeLow);
  DeviceApi::paSetChMaskHi(slot, high & modeHigh);
  DeviceApi::paSetDDRParam(slot, 0, 1);
  DeviceApi::paSetDDRParam(slot, 3, 0);
  int32_t fan = GetFanControlMode();
  DeviceApi::paSetInfo(slot, zqlarun::kSetInfoFanControl, &fan);
  DeviceApi::paEnableExtPin(slot, false);
  DeviceApi::paSetGlitchFilter(slot, quint64(quintptr(settings_.glitchFilter.data())), 16,
                               settings_.selectedRate < 2000000000ull ? settings_.glitchFilter[16] : 0);
  DeviceApi::paSetTrigOutBehavior(slot, false, 0);
  settings_.trigger.setSampleRate(settings_.selectedRate);
  DeviceApi::laSetTrigState(slot, 0);
  skipLeadingZero_ = true;
  const qint64 deviceMemory = page_ ? page_->DeviceMemorySize() : 0;
  DeviceApi::laSetTrigPos(slot, int32_t(qMin<qint64>(deviceMemory, 0x7FFFFFFF)), 1);
  if (!cmdImage_.isEmpty())
    DeviceApi::paSendCmd(slot, zqlarun::kCmdSettings, cmdImage_.data(), int32_t(cmdImageLength_));
  WaitForDevice();
}
