#include "ZcMicrowire.h"

#include <algorithm>

#include "ClockedBitReader.h"
#include "MicrowireChipSets.h"
#include "MicrowireSettings.h"
#include "cRptWriter.h"
#include "cTrWave.h"
#include "cTrWaveLive.h"

using namespace microwire;

namespace {

constexpr int kDi = 0;
constexpr int kDo = 1;

enum class State { kHunt, kOpcode, kAddress, kWriteData, kReadData, kDummy };

}  // namespace

ZcMicrowire::ZcMicrowire() = default;

ZcMicrowire::~ZcMicrowire() { CloseReportHandle(reportHandle_); }

void ZcMicrowire::RouteLists(PluginCallbackTable* table) {
  positions_.Route(table, 0);
  codes_.Route(table, 1);
  live_ = table != nullptr;
}

bool ZcMicrowire::Decode(_PLUGINCFG* cfg) {
  cfg_ = cfg;
  if (cfg->noData && (cfg->noData(this) & 1)) return false;
  if (cfg->liveHandle)
    reader_ = std::make_unique<cTrWaveLive>();
  else
    reader_ = std::make_unique<cTrWave>();
  codes_.Reset();
  positions_.Reset();
  UpgradeSettings(cfg);
  for (int line = 0; line < 4; ++line) channels_[line] = Channel(cfg, line);
  DecodeRange(cfg, &rangeStart_, &rangeEnd_);

  const uint32_t word = SettingsWord(cfg);
  const MicrowireChipSet& chip = ChipSetParams(ChipSetId(cfg));
  bits_ = std::make_unique<ClockedBitReader>(cfg);
  ClockedBitReader& r = *bits_;
  r.SetGroupMode(true);
  r.SetGroupCount(2);
  const bool edge[2] = {(word & kDiRising) != 0, (word & kDoRising) != 0};
  for (int g = 0; g < 2; ++g) {
    r.SetWordLength(g, chip.dataBits);
    r.SetClock(g, channels_[1], edge[g], !edge[g], edge[g]);
    r.SetChipSelect(g, channels_[0], (word & kCsActiveHigh) != 0, true);
    r.SetDataChannels(g, &channels_[2 + g], 1);
    r.SetMsbFirst(g, true);
  }
  r.Open(reader_.get(), rangeStart_, rangeEnd_);
  DecodeFrames();
  bits_.reset();
  reader_.reset();
  return true;
}

void ZcMicrowire::CloseFrame(int64_t lastPosition, int group) {
  ClockedBitReader& r = *bits_;
  const int64_t release = r.TakeFrameEndTime(group, true);
  r.TakeFrameEndTime(1 - group, true);
  const ClockStats* stats = r.Stats(group);
  const int64_t period = stats && stats->periodSamples > 0 ? stats->periodSamples : 0;
  int64_t at = lastPosition + period;
  // A release from before the frame's last bit is one no one took earlier.
  if (release >= lastPosition) at = std::min(at, release);
  Row(at, Code(kIdle));
}

void ZcMicrowire::EmitPartialWord(uint64_t bits, const std::vector<int64_t>& positions) {
  const int n = int(positions.size());
  const uint32_t value = uint32_t(bits) & LowBitMask(n);
  Row(positions.empty() ? 0 : positions.front(), Code(kUncomplete, value));
}

void ZcMicrowire::DecodeFrames() {
  ClockedBitReader& r = *bits_;
  const MicrowireChipSet& chip = ChipSetParams(ChipSetId(cfg_));
  const int a = chip.dontCareBit ? 1 : 0, b = chip.dataBits, c = chip.addressBits;

  State state = State::kHunt;
  uint32_t field = 0;
  int count = 0;
  int64_t fieldStart = -1;
  uint32_t opcode = 0;
  int dummyBits = 0;
  bool readDummySeen = false;
  bool wralWord = false;
  int64_t last = rangeStart_;
  std::vector<int64_t> at, other;

  auto clearField = [&] {
    field = 0;
    count = 0;
    fieldStart = -1;
  };
  // One bit of a group; the other group's bits are dropped.
  auto take = [&](int group, bool* arrived) -> uint32_t {
    const uint64_t v = r.TakeWord(group, &at, true, true);
    r.TakeWord(1 - group, &other, true, true);
    *arrived = !at.empty();
    return uint32_t(v & 1);
  };
  auto frameEnd = [&] {
    if (r.IsFrameActive(kDi)) return;
    if (count > 0) Row(fieldStart < 0 ? last : fieldStart, Code(kUnknown));
    CloseFrame(last, kDi);
    clearField();
    state = State::kHunt;
  };
  auto dataWord = [&](int group) {
    if (r.IsWordComplete(group)) {
      const uint64_t v = r.TakeWord(group, &at, false, true);
      r.TakeWord(1 - group, &other, true, true);
      const Kind kind = group == kDo ? kReadDo : wralWord ? kWralDi : kWriteDi;
      wralWord = false;
      Row(at.front(), Code(kind, uint32_t(v) & LowBitMask(b)));
      last = at.back();
    } else if (!r.IsFrameActive(group)) {
      const uint64_t v = r.TakeWord(group, &at, true, true);
      r.TakeWord(1 - group, &other, true, true);
      if (!at.empty()) {
        EmitPartialWord(v, at);
        last = at.back();
      }
      CloseFrame(last, group);
      wralWord = false;
      clearField();
      state = State::kHunt;
    }
  };

  Row(rangeStart_, Code(kIdle));
  while (r.Step()) {
    if (cfg_->abortFlag && *cfg_->abortFlag) break;
    bool arrived = false;
    switch (state) {
      case State::kHunt: {
        const uint32_t bit = take(kDi, &arrived);
        if (!arrived) break;
        last = at.back();
        if (bit && r.IsFrameActive(kDi)) {
          clearField();
          fieldStart = at.front();
          state = State::kOpcode;
        }
        break;
      }
      case State::kOpcode: {
        const uint32_t bit = take(kDi, &arrived);
        if (!arrived || !r.IsFrameActive(kDi)) {
          frameEnd();
          break;
        }
        last = at.back();
        field |= bit << (1 - count);
        if (++count < 2) break;
        opcode = field;
        if (opcode == 0) {
          field = 0;
          count = 0;  // the command row keeps the start bit as its start
          state = State::kAddress;
          break;
        }
        Row(fieldStart, opcode == 2 ? Code(kRead, 2) : opcode == 1 ? Code(kWrite, 1) : Code(kErase, 3));
        clearField();
        if (a) {
          dummyBits = 1;
          state = State::kDummy;
        } else {
          state = State::kAddress;
        }
        break;
      }
      case State::kAddress: {
        const uint32_t bit = take(kDi, &arrived);
        if (!arrived || !r.IsFrameActive(kDi)) {
          frameEnd();
          break;
        }
        last = at.back();
        if (opcode == 0) {
          field |= bit << (1 - count);
          if (++count < 2) break;
          static const uint32_t kSubCommands[4] = {Code(kEwds, 0), Code(kWral, 1), Code(kEral, 2),
                                                   Code(kEwen, 3)};
          Row(fieldStart, kSubCommands[field]);
          wralWord = field == 1;
          opcode = 0x100 | field;  // sub-command kept for the dummy bits
          clearField();
          dummyBits = a + c - 2;
          state = State::kDummy;
          break;
        }
        if (fieldStart < 0) fieldStart = at.front();
        field |= bit << (c - count - 1);
        if (++count < c) break;
        const Kind kind = opcode == 2 ? kReadAddr : opcode == 1 ? kWriteAddr : kEraseAddr;
        Row(fieldStart, Code(kind, field & LowBitMask(c)));
        clearField();
        readDummySeen = false;
        state = opcode == 2 ? State::kReadData : opcode == 1 ? State::kWriteData : State::kHunt;
        break;
      }
      case State::kDummy: {
        const uint32_t bit = take(kDi, &arrived);
        if (arrived && count < dummyBits && r.IsFrameActive(kDi)) {
          last = at.back();
          if (fieldStart < 0) fieldStart = at.front();
          field |= bit << (dummyBits - count - 1);
          if (++count < dummyBits) break;
          if (opcode < 0x100) {
            Row(fieldStart, Code(kDummyBit, field & 1));
            clearField();
            state = State::kAddress;
            break;
          }
          Row(fieldStart, Code(kDummyBits, field));
          clearField();
          if (opcode == 0x101) state = State::kWriteData;
          break;
        }
        if (!r.IsFrameActive(kDi)) frameEnd();
        break;
      }
      case State::kWriteData:
        dataWord(kDi);
        break;
      case State::kReadData:
        if (!readDummySeen) {
          const uint32_t bit = take(kDo, &arrived);
          if (arrived) {
            Row(at.front(), Code(kReadDummy, bit));
            last = at.back();
            readDummySeen = true;
          } else if (!r.IsFrameActive(kDo)) {
            // A read whose chip select went away before its dummy bit: the
            // next frame's start bit must not be taken for it.
            CloseFrame(last, kDi);
            clearField();
            state = State::kHunt;
          }
        } else {
          dataWord(kDo);
        }
        break;
    }
  }
  if (state == State::kWriteData || (state == State::kReadData && readDummySeen)) {
    const int group = state == State::kWriteData ? kDi : kDo;
    const bool active = r.IsFrameActive(group);
    const uint64_t v = r.TakeWord(group, &at, true, true);
    if (!at.empty() && active) EmitPartialWord(v, at);
  }
  Row(rangeEnd_, Code(kIdle));
}
