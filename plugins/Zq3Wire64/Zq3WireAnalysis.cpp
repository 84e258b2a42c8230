#include "Zq3WireAnalysis.h"

#include <utility>

#include "ThreeWireSettings.h"
#include "cRptWriter.h"
#include "cTrWave.h"
#include "cTrWaveLive.h"

namespace {

using namespace wire3;

bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }
bool NoData(Zq3WireAnalysis* self, const _PLUGINCFG* cfg) { return cfg->noData && (cfg->noData(self) & 1); }

// Nibbles arrive first bit first into bit 0.
uint32_t Reversed4(uint32_t v) { return ((v & 1) << 3) | ((v & 2) << 1) | ((v & 4) >> 1) | ((v & 8) >> 3); }

}  // namespace

// What a frame has seen so far; reset at every frame end.
struct Zq3WireAnalysis::Frame {
  int64_t edges = 0;
  int count = 0;
  uint32_t bits = 0;
  bool recognised = false;
  bool spoiled = false;
  bool addressDone = false;
  bool command = false;
  bool readInstruction = false;
  bool extended = false;
  int64_t savedTime = 0;

  void Restart() {
    count = 0;
    bits = 0;
  }
};

Zq3WireAnalysis::Zq3WireAnalysis() = default;

Zq3WireAnalysis::~Zq3WireAnalysis() { CloseReportHandle(reportHandle_); }

void Zq3WireAnalysis::RouteLists(PluginCallbackTable* table) {
  times_.Route(table, 0);
  values_.Route(table, 1);
  live_ = table != nullptr;
}

bool Zq3WireAnalysis::Decode(_PLUGINCFG* cfg) {
  cfg_ = cfg;
  if (NoData(this, cfg)) return false;
  if (cfg->liveHandle)
    reader_ = std::make_unique<cTrWaveLive>();
  else
    reader_ = std::make_unique<cTrWave>();
  times_.Reset();
  values_.Reset();
  csChannel_ = Channel(cfg, 0);
  clockChannel_ = Channel(cfg, 1);
  dataChannel_ = Channel(cfg, 2);
  rdChannel_ = Channel(cfg, 3);

  const uint32_t app = AppWord(cfg);
  const uint32_t startIndex = app & 0xF, endIndex = (app >> 4) & 0xF;
  // An index beyond the seven time marks means the buffer itself.
  rangeStart_ = startIndex == 0 || startIndex > 6 ? 0 : cfg->rangePoints[startIndex];
  rangeEnd_ = endIndex == 0 || endIndex > 6 ? cfg->rangePoints[0] - 1 : cfg->rangePoints[endIndex];
  if (rangeEnd_ < rangeStart_) std::swap(rangeStart_, rangeEnd_);
  reader_->SetTimeRange(cfg, rangeStart_, rangeEnd_, 0, 0);
  reader_->ClearChannels();
  for (int channel : {csChannel_, clockChannel_, dataChannel_, rdChannel_}) reader_->AddChannel(channel);

  // A word of 0 (never set) decodes as the LED driver; the record itself
  // is left as it is.
  result_ = (app & kAppEeprom) ? DecodeEeprom(*reader_) : DecodeLcdLed(*reader_);
  return result_ != 0;
}

int Zq3WireAnalysis::DecodeLcdLed(cTrWave& reader) {
  return DecodeFrames(reader, (LatchWord(cfg_) & kLatchRd) ? Family::kLcdLedWithRd : Family::kLcdLed);
}

int Zq3WireAnalysis::DecodeEeprom(cTrWave& reader) { return DecodeFrames(reader, Family::kEeprom); }

int Zq3WireAnalysis::DecodeFrames(cTrWave& reader, Family family) {
  _PLUGINCFG* cfg = cfg_;
  if (NoData(this, cfg)) return 0;
  times_.Reset();
  values_.Reset();
  anyOperation_ = false;
  const uint32_t latch = LatchWord(cfg);
  const bool falling = (latch & kLatchFalling) != 0;
  const bool activeLow = (latch & kLatchLow) != 0;
  auto edge = [falling](bool before, bool now) { return falling ? (before && !now) : (!before && now); };
  auto active = [activeLow](bool cs) { return activeLow ? !cs : cs; };

  const int64_t s = reader.StartTime(), e = reader.EndTime();
  uint8_t sample[cTrWave::kSampleBytes] = {};
  reader.GetSampleAt(s, sample);
  Append(s, kItemIdle);
  const int64_t divisor = 2 * ((e - s) / 1000);
  bool prevCs = cTrWave::ChannelBit(sample, csChannel_);
  bool prevClock = cTrWave::ChannelBit(sample, clockChannel_);
  bool prevRd = cTrWave::ChannelBit(sample, rdChannel_);
  int64_t prevTime = s;
  int64_t t = s;
  if (!reader.NextTransition(&t, sample)) {
    times_.Reset();
    values_.Reset();
    return 0;
  }
  Frame frame;
  bool inFrame = false;
  do {
    if (AbortRequested(cfg)) return 0;
    if (divisor != 0) cfg->progress = int32_t((t - s) / divisor);
    const bool cs = cTrWave::ChannelBit(sample, csChannel_);
    const bool clock = cTrWave::ChannelBit(sample, clockChannel_);
    const bool rd = cTrWave::ChannelBit(sample, rdChannel_);
    bool examine = false;
    if (!inFrame && !active(prevCs) && active(cs)) {
      inFrame = true;
      examine = true;
    } else if (inFrame && active(prevCs) && !active(cs)) {
      if (!Complete(frame)) Append(prevTime, kItemUnfinished);
      // A frame without a clock edge put no start of its own into the time
      // list: its closing idle item gets one, so every item after it keeps
      // its own time.
      if (frame.edges == 0) times_.Append(t);
      values_.Append(kItemIdle);
      frame = Frame();
      inFrame = false;
    } else if (inFrame) {
      examine = true;
    }
    if (examine) {
      const bool dataBit = cTrWave::ChannelBit(sample, dataChannel_);
      if (edge(prevClock, clock)) {
        if (++frame.edges == 1) times_.Append(t);
        if (family == Family::kEeprom) {
          // A READ's words come out on DO once its address is in.
          const bool fromDo = frame.readInstruction && frame.addressDone;
          EepromBit(frame, t, fromDo ? rd : dataBit);
        } else {
          LcdLedBit(frame, t, dataBit, false, family == Family::kLcdLedWithRd);
        }
      } else if (family == Family::kLcdLedWithRd && edge(prevRd, rd)) {
        LcdLedBit(frame, t, dataBit, true, true);
      }
    }
    prevCs = cs;
    prevClock = clock;
    prevRd = rd;
    prevTime = t;
  } while (reader.NextTransition(&t, sample));

  if (!anyOperation_) {
    times_.Reset();
    values_.Reset();
    return 0;
  }
  cfg->progress = 500;
  return 1;
}

void Zq3WireAnalysis::LcdLedBit(Frame& frame, int64_t t, bool bit, bool fromRd, bool withRd) {
  ++frame.count;
  frame.bits = frame.bits * 2 + (bit ? 1 : 0);
  if (frame.spoiled) {
    frame.bits = 0;
    return;
  }
  if (fromRd) {
    // Nibbles read back on RD, in any state of the frame.
    if (frame.count == 4) {
      Append(t, kItemData | Reversed4(frame.bits));
      frame.Restart();
    }
    return;
  }
  if (!frame.recognised) {
    if (frame.count < 3) return;
    uint32_t op = 0;
    if (withRd)
      op = frame.bits == 6 ? kOpRead : frame.bits == 5 ? kOpReadModifyWrite : 0;
    else
      op = frame.bits == 5 ? kOpWrite : frame.bits == 4 ? kOpCommand : 0;
    if (op == 0) {
      frame.spoiled = true;
      return;
    }
    Append(t, kItemOperation | op | frame.bits);
    frame.recognised = true;
    frame.command = op == kOpCommand;
    anyOperation_ = true;
    frame.Restart();
    return;
  }
  if (frame.command) {
    if (frame.count == 9) {
      Append(t, kItemCommand | (frame.bits & 0x1FF));
      frame.addressDone = true;
      frame.Restart();
    }
  } else if (!frame.addressDone) {
    if (frame.count == 7) {
      Append(t, kItemAddress | (frame.bits & 0x7F));
      frame.addressDone = true;
      frame.Restart();
    }
  } else if (frame.count == 4) {
    Append(t, (withRd ? kItemWrittenNibble : kItemData) | Reversed4(frame.bits));
    frame.Restart();
  }
}

void Zq3WireAnalysis::EepromBit(Frame& frame, int64_t t, bool bit) {
  ++frame.count;
  frame.bits = (frame.bits << 1) | (bit ? 1 : 0);
  if (frame.spoiled) {
    frame.bits = 0;
    return;
  }
  if (!frame.recognised) {
    if (frame.count == 2) frame.savedTime = t;
    if (frame.count < 3) return;
    const uint32_t code = frame.bits & 7;
    uint32_t op = 0;
    switch (code) {
      case 6:
        op = kOpRead;
        break;
      case 7:
        op = kOpCommand;
        break;
      case 5:
        op = kOpWrite;
        break;
      case 4:
        break;
      default:
        frame.spoiled = true;
        return;
    }
    Append(frame.savedTime, kItemStart);
    frame.recognised = true;
    anyOperation_ = true;
    if (code == 4) {
      frame.extended = true;
    } else {
      Append(t, kItemOperation | op | (code & 3));
      frame.readInstruction = op == kOpRead;
    }
    frame.Restart();
    return;
  }
  const EepromChip& chip = EepromChipOf(cfg_);
  if (!frame.addressDone) {
    if (frame.count < chip.addressBits) return;
    frame.addressDone = true;
    if (frame.extended) {
      for (int k = 0; k < 4; ++k) {
        if ((frame.bits & chip.extendedMask) == chip.extended[k]) {
          Append(t, kItemExtended | (1u << k));
          break;
        }
      }
    } else {
      Append(t, kItemAddress | frame.bits);
    }
    frame.Restart();
  } else if (frame.count == chip.dataBits) {
    Append(t, kItemData | (frame.bits & 0xFFFF));
    frame.Restart();
  }
}

bool Zq3WireAnalysis::Complete(const Frame& frame) const {
  return frame.recognised && frame.addressDone && frame.count == 0;
}
