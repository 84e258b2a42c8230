#include "la/cLaCaptureControl.h"

#include <QMutexLocker>
#include <QThread>
#include <cstring>

#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "cPktDevBinding.h"
#include "la/MainCtrlPort.h"
#include "la/cLaRun.h"
#include "params/cMsoCtrl.h"
#include "params/cParamBase.h"
#include "px/cPxCtrl.h"

namespace {

constexpr uint32_t kInfoMarker = 0x96946217;
constexpr int kPacketFamily = 11;
constexpr uint32_t kArmedFlags = 0x80;
constexpr uint16_t kForceFlags = 0x08;

}  // namespace

zqparams::cMsoCtrl* cLaCaptureControl::Mso() const {
  const int family = controller_.FamilyCode();
  return family == 4 || family == 9 ? static_cast<zqparams::cMsoCtrl*>(controller_.FamilyController())
                                    : nullptr;
}

bool cLaCaptureControl::LaMode() { return controller_.IsLAModeFW(cMainCtrl::kNoFirmware); }

int cLaCaptureControl::FindFWInfoMarker(int32_t length, const uint32_t* words) {
  if (length != kInfoBlock || !words) return -1;
  for (int i = 0; i < kInfoBlock / 4; ++i)
    if (words[i] == kInfoMarker) return 4 * i;
  return -1;
}

int32_t cLaCaptureControl::ReadAll(uint8_t* buffer, int32_t size) {
  int32_t done = 0;
  while (done < size) {
    const int32_t n = port_.ReadBlock(buffer + done, size - done);
    if (n <= 0) break;
    done += n;
  }
  return done;
}

bool cLaCaptureControl::RunLa() {
  controller_.InfoBlock().fill(0);
  QMutexLocker lock(&controller_.DeviceLock());
  zqparams::cParamBase* encoder = controller_.Encoder();
  if (LaMode()) {
    if (zqparams::cMsoCtrl* mso = Mso()) {
      if (controller_.IsPodMso()) {
        mso->StartStream();
      } else {
        // The stream request carries the capture buffer's capacity and block size.
        cCaptureBuffer& buffer = controller_.LaRun().reader.Buffer();
        mso->RequestData(static_cast<uint32_t>(buffer.CapacityWords()), buffer.BlockSize() != 0, true);
      }
    }
  } else if (encoder && encoder->IsDDREnabled() && controller_.DDRMode()) {
    port_.SetWaitTimeOut(3000);
    controller_.SendFlagControl(cMainCtrl::FlagControl::Conditional);
  } else {
    port_.SetWaitTimeOut(500);
    controller_.SetControlFlags(
        static_cast<uint16_t>(controller_.ControlFlags() | LaDevicePort::kFlagRequest));
    controller_.SendFlagControl(cMainCtrl::FlagControl::Conditional, true);
  }
  streamRequested_ = false;
  controller_.CaptureRunning() = true;
  controller_.StatusFill() = 0;
  controller_.RunMarker() = kRunMarker;
  cPktDevBinding* binding = controller_.Binding();
  if (binding && binding->GetUSBType(controller_.DeviceIndex()) == 2 &&
      controller_.FamilyCode() != kPacketFamily) {
    uint8_t discard[512];
    for (int i = 0; i < 2; ++i) {
      controller_.SendFlagControl(cMainCtrl::FlagControl::Poll);
      port_.ReadBlock(discard, sizeof discard);
    }
  }
  return true;
}

bool cLaCaptureControl::StopLa() {
  QMutexLocker lock(&controller_.DeviceLock());
  if (LaMode()) {
    if (zqparams::cMsoCtrl* mso = Mso()) mso->StopStream();
  } else {
    controller_.SendControl(LaDevicePort::kStopControl);
    if (controller_.Binding() && controller_.FamilyCode() != kPacketFamily) port_.ClearLeakData();
  }
  controller_.CaptureRunning() = false;
  controller_.RunMarker() = 0;
  return true;
}

bool cLaCaptureControl::StopLaEx(bool stopTrigger, bool stopStream) {
  if (stopTrigger && stopStream) return StopLa();
  if (!controller_.Binding()) return false;
  zqparams::cMsoCtrl* mso = Mso();
  QMutexLocker lock(&controller_.DeviceLock());
  if (stopTrigger) {
    // Only the stop request itself; the rest of a stop is the caller's.
    uint8_t answer = 0;
    if (mso) mso->LoadRequest(zqparams::cMsoCtrl::kLoadStopStream, &answer, true);
    return true;
  }
  if (stopStream) {
    if (mso) {
      mso->ClearRegisterBit(0x70000);
      mso->ClearRegisterBit(0x180000);
    }
    return true;
  }
  return false;
}

bool cLaCaptureControl::GetLaStatus(int32_t* status) {
  uint32_t value = 0;
  if (controller_.CaptureRunning()) {
    QMutexLocker lock(&controller_.DeviceLock());
    value = kStatusCapturing;
    const int32_t n = port_.ReadBlock(controller_.StatusPrefetch().data(), kInfoBlock);
    controller_.StatusFill() = n > 0 ? n : 0;
    if (n > 0) value |= kStatusDataSeen;
  }
  if (status) *status = static_cast<int32_t>(value);
  return true;
}

int32_t cLaCaptureControl::ReadLa(uint32_t* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  auto* bytes = reinterpret_cast<uint8_t*>(buffer);
  const bool packet = controller_.FamilyCode() == kPacketFamily;
  if (packet) {
    // The packet family's data channel belongs to its own controller.
    if (controller_.DDRMode()) {
      zqpx::cPxCtrl* px = controller_.PxCtrl();
      const int32_t n = px ? px->ReadPx(1, bytes, size, nullptr) : 0;
      return n > 0 ? n : 0;
    }
    controller_.SendFlagControl(cMainCtrl::FlagControl::Start);
    return 0;
  }
  if (!controller_.CaptureRunning()) return 0;
  QMutexLocker lock(&controller_.DeviceLock());
  if (LaMode()) {
    zqparams::cMsoCtrl* mso = Mso();
    if (!mso) return 0;
    if (controller_.IsPodMso() && controller_.DDRMode()) {
      mso->RequestData(static_cast<uint32_t>(size / 4), false, true);
    } else if (!streamRequested_) {
      mso->RequestData(0, false, true);
      QThread::msleep(100);
      streamRequested_ = true;
    }
    const int32_t n = mso->ReadRaw(bytes, size);
    return n > 0 ? n : 0;
  }
  zqparams::cParamBase* encoder = controller_.Encoder();
  const bool ddrCapable = encoder && encoder->IsDDREnabled();
  if (!(ddrCapable && controller_.DDRMode())) {
    controller_.SendFlagControl(cMainCtrl::FlagControl::Start);
    // The bytes a status poll already took come first.
    const int32_t kept = std::min(controller_.StatusFill(), size);
    int32_t read = 0;
    if (size > kept) {
      const int32_t n = port_.ReadBlock(bytes + kept, size - kept);
      read = n > 0 ? n : 0;
    }
    if (kept > 0) std::memcpy(bytes, controller_.StatusPrefetch().data(), static_cast<size_t>(kept));
    controller_.StatusFill() = 0;
    return kept + read;
  }
  const int32_t n = port_.ReadBlock(bytes, size);
  return n > 0 ? n : 0;
}

int32_t cLaCaptureControl::ReadSram(uint32_t* buffer, int32_t size) {
  if (!buffer || size <= 0 || !controller_.CaptureRunning()) return 0;
  QMutexLocker lock(&controller_.DeviceLock());
  controller_.SendFlagControl(cMainCtrl::FlagControl::Step);
  const int32_t n = port_.ReadBlock(buffer, size);
  return n > 0 ? n : 0;
}

int32_t cLaCaptureControl::ReadFWInfoBlock(void* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  if (controller_.FamilyCode() == kPacketFamily) {
    zqpx::cPxCtrl* px = controller_.PxCtrl();
    if (size < kInfoBlock || !px || !px->ReadInfo(controller_.InfoBlock().data(), true)) return 0;
    std::memcpy(buffer, controller_.InfoBlock().data(), kInfoBlock);
    return kInfoBlock;
  }
  QMutexLocker lock(&controller_.DeviceLock());
  controller_.SendFlagControl(cMainCtrl::FlagControl::Poll);
  uint32_t piece[kInfoBlock / 4];
  const int32_t n = ReadAll(reinterpret_cast<uint8_t*>(piece), kInfoBlock);
  if (n <= 0) return 0;
  const int at = FindFWInfoMarker(n, piece);
  if (at >= 0) {
    // The block from its marker on; the caller's buffer is bounded by size.
    std::memset(buffer, 0xFF, static_cast<size_t>(size));
    const int32_t copy = std::min<int32_t>(kInfoBlock - at, size);
    std::memcpy(buffer, reinterpret_cast<const uint8_t*>(piece) + at, static_cast<size_t>(copy));
  }
  return kInfoBlock;
}

bool cLaCaptureControl::SetTrigPos(uint64_t depthMiS, uint64_t percent) {
  zqparams::cParamBase* encoder = controller_.Encoder();
  if (!encoder) return true;
  const int samples = encoder->GetSamplesPerWord();
  const uint64_t w = samples > 0 ? static_cast<uint64_t>(samples) : 1;
  const uint64_t memory = controller_.Holder() ? controller_.Holder()->GetModelMemory() : 0;
  const uint64_t s = depthMiS * 1048576ull;
  const bool whole = percent == 0 || percent >= 100;
  const uint64_t post = (100 - (whole ? 100 : percent)) * s / 100;
  // The full memory leaves a hair of room after the trigger.
  auto trimmed = [&](uint64_t words) {
    return depthMiS == memory ? static_cast<uint64_t>(static_cast<double>(words) * 0.99999) : words;
  };
  uint64_t a, b;
  if (whole) {
    a = 0;
    b = depthMiS == memory ? trimmed(((100 * s) / 100) / w) : s / w;
    controller_.SetControlFlags(kArmedFlags);
  } else {
    a = s * percent / 100 / w;
    b = trimmed(post / w);
    controller_.SetControlFlags(0);
  }
  encoder->SetTrigPosC(static_cast<uint32_t>(a + b));
  if (a != 0) --a;
  if (b != 0) --b;
  encoder->SetTrigPosA(static_cast<uint32_t>(a));
  encoder->SetTrigPosB(static_cast<uint32_t>(b));
  return true;
}

bool cLaCaptureControl::SetTrigState(bool armed) {
  if (!LaMode()) {
    controller_.SetControlFlags(armed ? kArmedFlags : 0);
  } else if (armed) {
    if (zqparams::cMsoCtrl* mso = Mso()) mso->ForceTrigger(false);
  }
  if (controller_.FamilyCode() == kPacketFamily && controller_.CaptureRunning()) {
    QMutexLocker lock(&controller_.DeviceLock());
    controller_.SendControl(LaDevicePort::kRunControl);
  }
  return true;
}

bool cLaCaptureControl::ForceTrigger() {
  if (LaMode()) {
    if (zqparams::cMsoCtrl* mso = Mso()) mso->ForceTrigger(true);
    return true;
  }
  QMutexLocker lock(&controller_.DeviceLock());
  const uint16_t saved = controller_.ControlFlags();
  controller_.SetControlFlags(kForceFlags);
  controller_.SendControl(LaDevicePort::kRunControl);
  controller_.SetControlFlags(saved);
  return true;
}

bool cLaCaptureControl::StopCapture() {
  QMutexLocker lock(&controller_.DeviceLock());
  const bool stopped = controller_.SendControl(LaDevicePort::kStopControl);
  // In DDR mode the device keeps its pending data, except on packet devices.
  if (!controller_.DDRMode() || controller_.FamilyCode() == kPacketFamily) port_.ClearLeakData();
  return stopped;
}

int32_t cLaCaptureControl::ReadRaw(uint32_t* buffer, int32_t bytes) {
  if (!buffer || bytes <= 0 || !controller_.Binding()) return 0;
  int32_t length = bytes;
  return controller_.Binding()->ReadData(controller_.DeviceIndex(), reinterpret_cast<uint8_t*>(buffer),
                                         &length)
             ? length
             : 0;
}

bool cLaCaptureControl::WriteRaw(const int32_t* words, int32_t count) {
  if (!words || count <= 0) return false;
  if (!controller_.Binding()) return true;
  return controller_.Binding()->WriteData(controller_.DeviceIndex(), reinterpret_cast<const uint8_t*>(words),
                                          count);
}
