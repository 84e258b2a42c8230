#include "params/cMsoCtrl.h"

#include <cstring>
#include <vector>

#include "params/ByteImage.h"
#include "params/CommandHeader.h"
#include "params/VnParamBlock.h"

namespace zqparams {

namespace {

// Message heads on the data endpoint.
constexpr uint32_t kRegisterWriteHead = 0x57421206u;
constexpr uint32_t kRegisterIndexBase = 0x10000u;
constexpr uint32_t kSettingsImageTag = 0x01300000u;
constexpr uint32_t kReadRequestHead = 0x57423275u;
constexpr uint32_t kEngineControlHead = 0x29993275u;

using Message = ByteImage<32>;
static_assert(sizeof(Message) == 32, "MSO messages are 32 bytes");

// Status words are valid when word 0 carries this in its high half.
constexpr uint16_t kStatusValid = 0x2686;

constexpr uint32_t kReadAttempts = 30;
constexpr uint32_t kReadPauseMs = 100;
constexpr uint64_t kSilentReadMs = 3000;

// A stop drains the stream in pieces of this size until the device's end
// marker shows up.
constexpr int32_t kDrainPiece = 0x8000;
constexpr std::size_t kDrainMarkerAt = 32760;
constexpr uint32_t kDrainMarker = 0x123454u;
constexpr uint64_t kDrainLimitMs = 5000;

constexpr uint32_t kStreamWords = 8192;

constexpr uint8_t kVendorLoad = 204;
constexpr uint8_t kVendorLoadNoLaMode = 205;

}  // namespace

cMsoCtrl::cMsoCtrl(ParamHolderAccess* holder, uint32_t deviceIndex, int32_t family, ControllerClock& clock)
    : cBaseCtrl(holder, deviceIndex), family_(family), clock_(clock) {
  MsoSettings::SetDefaults(settings_);
}

uint32_t cMsoCtrl::ModelFlags() const { return Holder() != nullptr ? Holder()->ModelFlags(ModelCode()) : 0; }

bool cMsoCtrl::Send(const uint8_t* data, std::size_t size) {
  if (!HasDevice()) return true;
  return Link()->WriteData(DeviceIndex(), data, static_cast<int32_t>(size));
}

bool cMsoCtrl::SendEngineControl(uint32_t code) {
  Message m{};
  m.SetU32(0, kEngineControlHead);
  m.SetU32(4, code);
  return Send(m.Data(), Message::kSize);
}

bool cMsoCtrl::SendReadRequest(uint32_t selector, uint32_t count) {
  Message m{};
  m.SetU32(20, kReadRequestHead);
  m.SetU32(24, selector);
  m.SetU32(28, count);
  return Send(m.Data(), Message::kSize);
}

// The MSO settings block differs from the Vn one: the analog side decides
// the sample clock, and the work mode selects which channel groups run.
bool cMsoCtrl::FillCmdBlock(uint8_t type, uint8_t* block, int32_t length) {
  const bool whole = type == 0 || type == 1;
  ByteView target = Target(block, length, whole ? VnParamBlock::kSize : CommandHeader::kEnd);
  if (target.Data() == nullptr) return false;
  const uint32_t fan = static_cast<uint32_t>(FanControl() & 0xF) << 12;
  if (type == 0) {
    WriteNoDivider(target);
    target.SetU32Bits(VnBlock::kFanWord, 0xFFFFu, 0xA93u | fan);
    target.SetU8(CommandHeader::kModeFlags,
                 static_cast<uint8_t>(target.U8(CommandHeader::kModeFlags) | 0x13));
    target.SetU32(VnBlock::kPassCount, (target.U32(VnBlock::kPassCount) | 0x00FFFFFFu) & 0x7FFFFFFFu);
    target.SetU32Bit(VnBlock::kTrigOutWord, 30, false);
    target.SetBit(CommandHeader::kOptionFlags, 0, false);
    target.SetBit(CommandHeader::kOptionFlags, CommandHeader::kOptionBit, false);
    target.SetBit(CommandHeader::kOptionFlags, CommandHeader::kAutoRefBit, AutoRefFlag() != 0);
  } else if (type == 1) {
    CopyEncoderBlock(target);
    target.SetU32Bits(VnBlock::kFanWord, 0xF000u, fan);
    WriteAuxWords(target);
    target.SetU32(VnBlock::kMemoryDepthWord, (target.U32(VnBlock::kMemoryDepthWord) & 0xFF000000u) | 1u);
    WriteOptionBits(target);
    target.SetU32Bit(VnBlock::kTrigOutWord, 30, (workMode_ & 0x101u) != 0);
    target.SetU32Bit(VnBlock::kPassCount, 31, (workMode_ & 0x201u) != 0);
  } else if (type == 3) {
    target.SetU16(CommandHeader::kFlagWord, ControlFlagWord());
  } else if (type == 6) {
    target.SetU16(CommandHeader::kFlagWord, 0x0014);
  } else if (type == 9) {
    target.SetU16(CommandHeader::kFlagWord, 0x8080);
  }
  WriteHeader(target, type, CommandHeader::kBlockMagic);
  return true;
}

bool cMsoCtrl::WriteRegister(uint32_t index, uint32_t mask, uint32_t value) {
  if (index >= kRegisters) return false;
  registers_[index] = (value & mask) | (registers_[index] & ~mask);
  Message m{};
  m.SetU32(0, kRegisterWriteHead);
  m.SetU32(4, kRegisterIndexBase + index);
  m.SetU32(8, registers_[index]);
  Send(m.Data(), Message::kSize);  // the device does not acknowledge register writes
  return true;
}

bool cMsoCtrl::SetRegisterBit(uint32_t indexAndBit) {
  const uint32_t bit = indexAndBit >> 16;
  if (bit < 32) WriteRegister(indexAndBit & 0xFFFFu, 1u << bit, 1u << bit);
  return true;
}

bool cMsoCtrl::ClearRegisterBit(uint32_t indexAndBit) {
  const uint32_t bit = indexAndBit >> 16;
  if (bit < 32) WriteRegister(indexAndBit & 0xFFFFu, 1u << bit, 0);
  return true;
}

// Register 12 holds both 14-bit threshold DAC codes.
bool cMsoCtrl::SetThresholdRegister(int group, uint32_t code) {
  const uint32_t shift = group == 0 ? 0 : 16;
  return WriteRegister(12, 0x3FFFu << shift, (code & 0x3FFFu) << shift);
}

bool cMsoCtrl::SendRegisterImage(const MsoSettingsRecord& record) {
  ByteImage<kSettingsMessageSize> message{};
  message.SetU32(0, kRegisterWriteHead);
  message.SetU32(4, kSettingsImageTag);
  std::memcpy(message.Data() + 8, record.Data(), MsoSettingsRecord::kSize);
  return Send(message.Data(), message.kSize);
}

void cMsoCtrl::KeepLastSettingsBlock(const uint8_t* block, std::size_t size) {
  if (block == nullptr) return;
  const std::size_t n = size < MsoSettings::kLastBlockCopySize ? size : MsoSettings::kLastBlockCopySize;
  std::memcpy(settings_.Data() + MsoSettings::kLastBlockCopy, block, n);
}

// The answer may come in several transfers; each lands after the bytes
// already received. A device that stays silent for three seconds, sends
// more than asked, or has not finished after thirty reads fails the read.
bool cMsoCtrl::ReadWords(uint32_t count, uint8_t* buffer, uint32_t start, uint32_t source) {
  if (!HasDevice() || buffer == nullptr) return false;
  const uint64_t wanted = uint64_t{count} * 4;
  if (wanted > 0x7FFFFFFFu) return false;
  if (!SendReadRequest((source << 16) | (start & 0xFFFFu), count)) return false;
  const uint64_t requested = clock_.NowMs();
  uint64_t received = 0;
  for (uint32_t attempt = 0; attempt < kReadAttempts; ++attempt) {
    if (attempt > 0) clock_.SleepMs(kReadPauseMs);
    const int32_t asked = static_cast<int32_t>(wanted - received);
    int32_t got = asked;
    if (!Link()->ReadData(DeviceIndex(), buffer + received, &got)) got = 0;
    if (got < 0 || got > asked) return false;
    if (got == 0) {
      if (clock_.NowMs() - requested > kSilentReadMs) return false;
      continue;
    }
    received += static_cast<uint64_t>(got);
    if (received == wanted) return true;
  }
  return false;
}

bool cMsoCtrl::ReadStatus8(uint8_t* buffer32) {
  if (buffer32 == nullptr) return false;
  if (HasDevice()) return ReadWords(8, buffer32, 0, 0);
  // Offline: a valid, idle status.
  ByteView status(buffer32, kStatus8Size);
  status.SetU32(20, (status.U32(20) & ~0x03FFFF80u) | 0x40u);
  status.SetU16(2, kStatusValid);
  return true;
}

bool cMsoCtrl::ReadStatus8Raw(uint8_t* buffer32) {
  if (buffer32 == nullptr) return false;
  return HasDevice() ? ReadWords(8, buffer32, 0, 0) : true;
}

bool cMsoCtrl::ReadStatus32(uint8_t* record160) {
  if (record160 == nullptr) return false;
  if (HasDevice()) return ReadWords(32, record160, 0, 0);
  ByteView status(record160, kStatus32Size);
  status.SetU32(8, status.U32(8) | 0x40000000u);
  status.SetU16(2, kStatusValid);
  return true;
}

// Calibration tables of 512 words per channel group; offline, every group
// gets the neutral gain 1000 at its offset and gain words.
bool cMsoCtrl::ReadCalibration(uint8_t* buffer) {
  if (buffer == nullptr) return false;
  const uint32_t flags = ModelFlags();
  int groups;
  if (flags & 0x40u) {
    groups = 8;
  } else if (flags & 0x04u) {
    groups = 16;
  } else {
    return false;
  }
  if (HasDevice()) {
    return ReadWords(kCalibrationHalf / 4, buffer + kCalibrationHalf, 0, 3) &&
           ReadWords(kCalibrationHalf / 4, buffer, 0, 3);
  }
  std::memset(buffer, 0, 2 * kCalibrationHalf);
  for (std::size_t half = 0; half < 2; ++half) {
    ByteView table(buffer + half * kCalibrationHalf, kCalibrationHalf);
    for (int i = 0; i < groups; ++i) {
      const std::size_t base = static_cast<std::size_t>(i) * 512;
      table.SetU32(4 * (base + (i % 8 < 4 ? 221 : 204)), 1000);
      table.SetU32(4 * (base + 254), 1000);
    }
  }
  return true;
}

bool cMsoCtrl::StartStream() {
  if (family_ == 9) {
    SendSettingsImage();
    return SendEngineControl(kEngineStartStream);
  }
  SetRegisterBit(0 | (7u << 16));
  return SendReadRequest(3u << 16, kStreamWords);
}

bool cMsoCtrl::StopStream() {
  if (family_ == 9) return SendEngineControl(kEngineStopStream);
  uint8_t answer = 0;
  LoadRequest(kLoadStopStream, &answer, true);
  if (HasDevice()) {
    // Drain what the device still sends, up to its end marker; a device
    // that keeps sending full pieces without one is given up on in time.
    std::vector<uint8_t> piece(kDrainPiece);
    const uint64_t started = clock_.NowMs();
    while (clock_.NowMs() - started <= kDrainLimitMs) {
      int32_t got = kDrainPiece;
      if (!Link()->ReadData(DeviceIndex(), piece.data(), &got)) got = 0;
      if (got < kDrainPiece) break;
      const ByteView view(piece.data(), piece.size());
      if ((view.U32(kDrainMarkerAt) & kDrainMarker) == kDrainMarker) break;
    }
  }
  ClearRegisterBit(0 | (7u << 16));
  LoadRequest(kLoadEndStop, &answer, true);
  return true;
}

bool cMsoCtrl::StopRequest() {
  if (family_ == 9) return SendEngineControl(kEngineStopStream);
  ClearRegisterBit(0 | (7u << 16));
  uint8_t answer = 0;
  return LoadRequest(kLoadStopStream, &answer, true);
}

bool cMsoCtrl::RequestData(uint32_t count, bool setBit7, bool send) {
  if (family_ == 9) {
    // Without DDR the device sends its whole memory: 2^32 bytes divided by
    // the depth exponent in the settings, in 32-byte words.
    const uint32_t words =
        DdrFlag() != 0 ? count : static_cast<uint32_t>((uint64_t{1} << 32 >> (settings_.U16(2) & 31)) / 32);
    return SendReadRequest(0x10001u, words);
  }
  if (setBit7) SetRegisterBit(0 | (7u << 16));
  return send ? SendReadRequest(0x30000u, kStreamWords) : true;
}

bool cMsoCtrl::ForceTrigger(bool flag) {
  if (family_ == 9) return SendEngineControl(kEngineTrigger9);
  return SendEngineControl(flag ? kEngineForceTrigger : kEngineStartStream);
}

bool cMsoCtrl::InitLAMode() {
  if (family_ != 9) {
    std::memset(registers_, 0, sizeof registers_);
    flags_[0] = flags_[1] = 0;
    analogRate_ = triggerRateBase_ = 0;
    if (!HasDevice()) return true;
    uint32_t reg0 = (ModelFlags() & 0x40u) ? (1u << 29) : 0;
    const uint32_t model = ModelCode();
    if (model == 403 || model == 431 || model == 443) reg0 |= 1u << 28;
    WriteRegister(0, (1u << 29) | (1u << 28), reg0);
    laModeMarker_ = 0x0101;
    return true;
  }
  cParamBase* encoder = Encoder();
  for (int i = 0; i < 2 && encoder != nullptr; ++i) {
    settings_.SetU32(MsoSettings::kAuxWords + 4 * static_cast<std::size_t>(i), encoder->GetAuxA(i));
    settings_.SetU32(MsoSettings::kAuxWords + 8 + 4 * static_cast<std::size_t>(i), encoder->GetAuxB(i));
  }
  if (!HasDevice()) return true;
  SendSettingsImage();
  SendEngineControl(kEngineApply);
  const uint64_t started = clock_.NowMs();
  clock_.SleepMs(1000);
  bool resent = false;
  uint8_t status[kStatus32Size];
  for (;;) {
    std::memset(status, 0, sizeof status);
    if (ReadWords(32, status, 0, 0) && (ByteView(status, sizeof status).U32(0) & (1u << 14)) != 0) break;
    const uint64_t elapsed = clock_.NowMs() - started;
    if (elapsed >= 6000) return false;
    if (elapsed >= 3000 && !resent) {
      SendEngineControl(kEngineApply);
      resent = true;
    }
    clock_.SleepMs(50);
  }
  SendEngineControl(kEngineSettingsDone);
  return true;
}

// The threshold DACs of an MSO probe sit behind the probe port's I/O
// expander: command byte (0x31 group 0, 0x30 group 1) and the code, high
// byte first.
bool cMsoCtrl::SetPodDac(int group, uint32_t code) {
  if (!HasDevice()) return true;
  uint8_t data[3] = {static_cast<uint8_t>(group == 0 ? 0x31 : 0x30), static_cast<uint8_t>(code >> 8),
                     static_cast<uint8_t>(code)};
  return Link()->RW_TCA(DeviceIndex(), data, 3, 16, 32, 1);
}

int32_t cMsoCtrl::ReadRaw(uint8_t* buffer, int32_t length) {
  if (!HasDevice() || buffer == nullptr || length <= 0) return 0;
  int32_t got = length;
  if (!Link()->ReadData(DeviceIndex(), buffer, &got)) return 0;
  return got < 0 ? 0 : (got > length ? length : got);
}

bool cMsoCtrl::LoadRequest(uint8_t code, uint8_t* out, bool flag) {
  if (!HasDevice()) return true;
  uint8_t request[5] = {0x5A, 0x0F, 0x12, 0x06, code};
  Link()->WriteToCtrlEndPoint(DeviceIndex(), flag ? kVendorLoad : kVendorLoadNoLaMode, 0, 0, request, 5);
  uint8_t answer[6] = {};
  int32_t length = 6;
  Link()->ReadFromCtrlEndPoint(DeviceIndex(), kVendorLoad, 0, 0, answer, &length);
  if (out != nullptr) *out = answer[4];
  return true;
}

}  // namespace zqparams
