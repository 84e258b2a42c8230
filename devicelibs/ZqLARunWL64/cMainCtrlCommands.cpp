// Command blocks and control words: every setting, trigger image and
// control word reaches the analyzer as a block around the family
// controller's header, padded to whole kilobytes and written under the
// device lock.
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include "interface/ZqLARunCodes.h"
#include "zqplatform/ByteOrder.h"

#include "ModelTable.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "cPktDevBinding.h"
#include "params/MsoSettingsRecord.h"
#include "params/cMsoCtrl.h"
#include "params/cParamBase.h"
#include "px/cPxCtrl.h"
#include "zqplatform/Sleep.h"

namespace {

constexpr size_t kBlockUnit = 1024;

size_t padded(size_t size) { return (size + kBlockUnit - 1) / kBlockUnit * kBlockUnit; }

using zqplatform::put32;

}  // namespace

int cMainCtrl::HeaderLength(bool controlFlag) const {
  if (controlFlag) return 24;
  const int family = FamilyCode();
  if (family == 11 || family == 3 || family == 7) return 172;
  if (family == 1 || family == 2 || family == 6) return 340;
  if (family == 4 || IsPodMso()) return 172;
  return 108;
}

void cMainCtrl::FillCmdHeader(uint8_t type, uint8_t* block, int32_t length) {
  if (!familyCtrl_) return;
  familyCtrl_->SetFanControl(static_cast<int32_t>(fanControl_));
  familyCtrl_->FillCmdBlock(type, block, length);
}

bool cMainCtrl::BuildCmdBlock(uint8_t type, bool controlFlag, const uint8_t* data, int32_t length,
                              std::vector<uint8_t>* block) {
  block->clear();
  if (!familyCtrl_ || length < 0) return false;
  const size_t h = size_t(HeaderLength(controlFlag));
  const int family = FamilyCode();
  if (type == zqlarun::kCmdSettings && !data) {
    block->assign(h, 0);
    zqparams::cParamBase* encoder = Encoder();
    if (!encoder || !familyCtrl_->FillCmdBlock(zqlarun::kCmdSettings, nullptr, 0)) return false;
    const uint8_t* params = encoder->GetBlock();
    const size_t n = std::min(h, size_t(std::max(0, encoder->GetBlockSize())));
    if (params) std::memcpy(block->data(), params, n);
  } else if (type == zqlarun::kCmdThresholds && family != 4 && !IsPodMso()) {
    block->assign(88, 0);
    FillCmdHeader(zqlarun::kCmdThresholds, block->data(), 88);
  } else {
    block->assign(padded(h + size_t(length)), 0);
    FillCmdHeader(type, block->data(), int32_t(block->size()));
    if (data && length > 0) std::memcpy(block->data() + h, data, size_t(length));
  }
  if (family == 0 && !controlFlag && block->size() >= 56) {
    const uint32_t count = familyCtrl_->TimeoutCount();
    const int32_t blockSize = familyCtrl_->BlockSize();
    uint32_t value = 0x80000;
    if (count != 0) {
      const uint32_t divisor = blockSize > 0 ? uint32_t(blockSize) / 4 : 5120;
      value = std::clamp<uint32_t>(divisor ? count / divisor : count, 1, 0x7FFFF);
    }
    put32(block->data() + 52, value);
  }
  return !block->empty();
}

bool cMainCtrl::WriteBlock(const std::vector<uint8_t>& block) {
  if (!binding_) return false;
  if (block.size() >= 2 * kBlockUnit) {
    const std::vector<uint8_t> zeros(block.size() - kBlockUnit, 0);
    if (!binding_->WriteData(deviceIndex_, zeros.data(), int32_t(zeros.size()))) return false;
    zqplatform::sleepMs(10);
  }
  return binding_->WriteData(deviceIndex_, block.data(), int32_t(block.size()));
}

bool cMainCtrl::SendCmdBlock(uint8_t type, bool controlFlag, const uint8_t* data, int32_t length) {
  if (familyCtrl_) familyCtrl_->SetDdrFlag(ddrFlag_ ? 1 : 0);
  zqparams::cMsoCtrl* mso = MsoCtrl();
  if (type == zqlarun::kCmdMsoTriggerImage)
    return mso && IsLAModeFW(kNoFirmware) && mso->ApplyTriggerImage(data, length);
  QMutexLocker lock(&deviceLock_);
  std::vector<uint8_t> block;
  if (!BuildCmdBlock(type, controlFlag, data, length, &block)) return false;
  block.resize(padded(block.size()), 0);
  if (IsPodMso() && mso && IsLAModeFW(kNoFirmware)) {
    const bool ok = mso->SendRegisterImage(mso->Settings());
    mso->KeepLastSettingsBlock(block.data(), block.size());
    return ok && WriteBlock(block);
  }
  return WriteBlock(block);
}

bool cMainCtrl::SendSettings(uint8_t type, bool controlFlag) {
  const int family = FamilyCode();
  if (type != zqlarun::kCmdThresholds) {
    QMutexLocker lock(&deviceLock_);
    std::vector<uint8_t> block;
    if (!BuildCmdBlock(type, controlFlag, nullptr, 0, &block)) return false;
    return !block.empty() && binding_ &&
           binding_->WriteData(deviceIndex_, block.data(), int32_t(block.size()));
  }
  if (family == 1 || family == 2) return SetPodThreshold(-1);
  zqparams::cParamBase* encoder = Encoder();
  zqparams::cMsoCtrl* mso = MsoCtrl();
  if (family == 4 && encoder && mso) {
    if (IsLAModeFW(kNoFirmware)) {
      QMutexLocker lock(&deviceLock_);
      return mso->SetThresholdRegister(0, uint32_t(encoder->GetThreshold(0))) &&
             mso->SetThresholdRegister(1, uint32_t(encoder->GetThreshold(1)));
    }
    bool ok = true;
    for (int group = 0; group < 2; ++group) {
      const uint32_t code = uint32_t(encoder->GetThreshold(group));
      uint8_t record[20];
      const uint32_t words[5] = {0x8000051E, 0x80000110u + uint32_t(group),
                                 0x80000100u + ((code >> 6) & 0xFF), 0x80000300u + ((code << 2) & 0xFF),
                                 0x80000000};
      for (int i = 0; i < 5; ++i) put32(record + 4 * i, words[i]);
      QMutexLocker lock(&deviceLock_);
      std::vector<uint8_t> block;
      ok = BuildCmdBlock(zqlarun::kCmdThresholds, false, record, 20, &block) && WriteBlock(block) && ok;
    }
    return ok;
  }
  if (IsPodMso() && encoder && mso) {
    uint8_t info[kPodInfoSize] = {};
    ReadPodInfo(info);
    if (!(info[0] | info[1] | info[2] | info[3] | info[4] | info[5] | info[6] | info[7])) return true;
    QMutexLocker lock(&deviceLock_);
    return mso->SetPodDac(0, uint32_t(encoder->GetThreshold(0))) &&
           mso->SetPodDac(1, uint32_t(encoder->GetThreshold(1)));
  }
  const std::vector<uint8_t> zeros(kBlockUnit, 0);
  QMutexLocker lock(&deviceLock_);
  std::vector<uint8_t> block;
  return BuildCmdBlock(zqlarun::kCmdSettings, false, zeros.data(), int32_t(zeros.size()), &block) &&
         WriteBlock(block);
}

bool cMainCtrl::SendControl(uint8_t type) {
  if (IsLAModeFW(kNoFirmware)) {
    if (type == zqlarun::kCmdStop)
      if (zqparams::cMsoCtrl* mso = MsoCtrl()) mso->StopStream();
    return true;
  }
  const bool superSpeed = binding_ && binding_->GetUSBType(deviceIndex_) == 3;
  controlFlags_ = static_cast<uint16_t>(superSpeed ? controlFlags_ & ~0x10 : controlFlags_ | 0x10);
  if (!binding_) return true;
  std::vector<uint8_t> block;
  if (!BuildCmdBlock(type, true, nullptr, 0, &block) || block.empty()) return false;
  if (!binding_->WriteData(deviceIndex_, block.data(), int32_t(block.size()))) return false;
  // A running capture keeps the packet analyzer's information block fresh
  // in the background; a stopped one leaves the command channel quiet.
  if (zqpx::cPxCtrl* px = PxCtrl()) {
    if (type == zqlarun::kCmdRun) px->EnableInfoPolling(true);
    if (type == zqlarun::kCmdStop) px->EnableInfoPolling(false);
  }
  return true;
}

bool cMainCtrl::SendFlagControl(FlagControl variant, bool ask) {
  const uint16_t saved = controlFlags_;
  const uint16_t ddr = ddrFlag_ ? 8 : 0;
  const uint16_t bit7 = saved & 0x80;
  bool ok = true;
  switch (variant) {
    case FlagControl::Run: {
      QMutexLocker lock(&deviceLock_);
      ok = SendControl(zqlarun::kCmdRun);
      controlFlags_ = saved;
      return ok;
    }
    case FlagControl::Start:
      controlFlags_ = static_cast<uint16_t>(bit7 | ddr);
      break;
    case FlagControl::RequestPair:
      controlFlags_ = ddr;
      ok = SendControl(zqlarun::kCmdRun);
      controlFlags_ = static_cast<uint16_t>(2 | ddr);
      break;
    case FlagControl::Acknowledge:
      controlFlags_ = static_cast<uint16_t>(saved | ddr);
      break;
    case FlagControl::Reset:
      controlFlags_ = ddrFlag_ ? 40 : 32;
      break;
    case FlagControl::Poll:
      controlFlags_ = static_cast<uint16_t>(bit7 | 2);
      break;
    case FlagControl::Step:
      controlFlags_ = static_cast<uint16_t>(bit7 | 1);
      break;
    case FlagControl::Conditional:
      controlFlags_ = ddrFlag_ ? 8 : (ask ? 2 : saved);
      break;
  }
  ok = SendControl(zqlarun::kCmdRun) && ok;
  controlFlags_ = saved;
  return ok;
}

bool cMainCtrl::SetSampleRate(uint64_t rate) {
  zqparams::cParamBase* encoder = Encoder();
  if (!encoder || rate == 0 || rate > 4000000000ull) return false;
  sampleRate_ = rate;
  // The encoders take the rate in Hz and write the device's clock divider
  // (or the free-running clock above 200 MHz) themselves.
  return encoder->SetSampleRate(static_cast<int64_t>(rate));
}

int cMainCtrl::SetThreshold(int group, int value) {
  zqparams::cParamBase* encoder = Encoder();
  if (!encoder) return 0;
  const bool newXwt = FamilyCode() == 0 && ModelCode() >= 130;
  int code;
  if (value > 10000) {
    code = value - 10000;
  } else if (newXwt) {
    code = std::clamp(static_cast<int>(std::trunc((value / 1000.0 + 7.504) / 0.05448)), 0, 255);
  } else {
    code = group == 0 ? std::clamp(value / 50 + 128, 0, 255) : 0;
  }
  if (newXwt) {
    encoder->SetThresholdCode(group == 0 ? 1 : group == 1 ? 0 : group, code);
    return static_cast<int>(ModelCode());
  }
  encoder->SetThresholdCode(group, code);
  encoder->SetThresholdCode(1, code);
  return code;
}

bool cMainCtrl::SetTrigInMode(bool enable, uint32_t value, const uint8_t* pointer) {
  (void)pointer;
  ddrFlag_ = false;
  if (zqparams::cParamBase* encoder = Encoder()) {
    encoder->EnableDDR(enable ? int(value ? value : 1) : 0);
    encoder->SetDDRFlag(enable ? 1 : 0);
    encoder->SetDDRCount(enable ? 10 : 0);
  }
  return true;
}

bool cMainCtrl::SetDemoModel(int model, int variant) {
  demoModel_ = model;
  demoVariant_ = variant;
  if (zqparams::cParamBase* encoder = Encoder()) {
    encoder->SetVariant(static_cast<uint32_t>(variant));
    encoder->SetModelCode(static_cast<uint32_t>(model));
  }
  if (familyCtrl_) familyCtrl_->SetModelCode(static_cast<uint32_t>(model));
  if (FindModelRecord(FamilyCode(), static_cast<uint32_t>(model))) BuildFWList(2);
  offline_ = true;
  return true;
}

bool cMainCtrl::SetDeviceRecord(const uint8_t* record) {
  if (!record) return false;
  std::memcpy(deviceRecord_.data(), record, deviceRecord_.size());
  uint32_t model, word8;
  std::memcpy(&model, record + 12, 4);
  std::memcpy(&word8, record + 8, 4);
  zqparams::cParamBase* encoder = Encoder();
  if (encoder) {
    encoder->SetVariant(word8);
    char name[17] = {};
    std::memcpy(name, record + 16, 16);
    encoder->SetModelName(name);
  }
  if (offline_) {
    const int family = FamilyCode();
    uint32_t fallback = 100;
    if (family == 3)
      fallback = 313;
    else if (IsLegacyLa())
      fallback = 200;
    else if (family == 4)
      fallback = 403;
    else if (family == 11)
      fallback = 600;
    model = fallback;
  }
  if (encoder) encoder->SetModelCode(model);
  if (familyCtrl_) familyCtrl_->SetModelCode(model);
  return BuildFWList(-1);
}

bool cMainCtrl::ReadBlock(uint8_t* buffer, int32_t* length) {
  if (!binding_ || !buffer || !length || *length <= 0) {
    if (length) *length = 0;
    return false;
  }
  return binding_->ReadData(deviceIndex_, buffer, length) && *length > 0;
}
