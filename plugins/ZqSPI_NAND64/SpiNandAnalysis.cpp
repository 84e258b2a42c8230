#include "SpiNandAnalysis.h"

#include <algorithm>
#include <cstring>

#include "SpiNandReport.h"
#include "SpiNandSettings.h"
#include "cRptWriter.h"

using namespace spinand;

namespace {

bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

int64_t RangePoint(const _PLUGINCFG* cfg, int index) {
  return index >= 0 && index < 7 ? cfg->rangePoints[index] : cfg->rangePoints[kRangeLastSample];
}

}  // namespace

SpiNandAnalysis::SpiNandAnalysis() = default;

SpiNandAnalysis::~SpiNandAnalysis() { CloseReportHandle(reportHandle_); }

bool SpiNandAnalysis::Decode(_PLUGINCFG* cfg) {
  words_.Reset();
  times_.Reset();
  if (cfg->noData && (cfg->noData(this) & 1) != 0) return false;
  // Every time below is a count of sample periods: without a rate there is
  // no period to count in.
  if (cfg->sampleRate <= 0) return false;
  cfg_ = cfg;

  const int startIndex = RangeStartIndex(cfg);
  const int endIndex = RangeEndIndex(cfg);
  rangeStart_ = startIndex == 0 ? 1 : RangePoint(cfg, startIndex);
  rangeEnd_ = RangePoint(cfg, endIndex);
  if (rangeStart_ > rangeEnd_) std::swap(rangeStart_, rangeEnd_);

  for (int line = 0; line < kLineCount; ++line) channels_[line] = Channel(cfg, line);

  const int64_t period = std::max<int64_t>(1, INT64_C(1000000000000) / cfg->sampleRate);
  outputDelay_ = CeilDiv(int64_t(OutputValidNs(cfg)) * 1000, period);
  deselectTime_ = CeilDiv(int64_t(DeselectNs(cfg)) * 1000, period);

  cursor_.SelectDevice(VendorIndex(cfg), DeviceIndex(cfg));
  cursor_.SetReadMode(StartReadMode(cfg));

  const uint32_t option = OptionWord(cfg);
  referHold_ = (option & kHoldBit) != 0;
  latchOnRise_ = (cfg->optionBits & kOptLatchOnRise) != 0;
  if (latchOnRise_) outputDelay_ = 0;

  reader_.SetTimeRange(cfg, rangeStart_, rangeEnd_, 0, 0);
  reader_.ClearChannels();
  for (int line = 0; line < kLineCount; ++line) reader_.AddChannel(channels_[line]);
  csReader_.SetTimeRange(cfg, rangeStart_, rangeEnd_, 0, 0);
  csReader_.ClearChannels();
  csReader_.AddChannel(channels_[kCs]);

  // The opening item does not count as the closing one of a command.
  AppendItem(kEnd, 0, 0, 0);
  lastIsEnd_ = false;
  position_ = reader_.StartTime();
  std::memset(sample_, 0, sizeof sample_);
  reader_.GetSampleAt(position_, sample_);
  bitsPerClock_ = 1;
  inCommand_ = false;
  featureTracking_ = false;
  featureAddress_ = -1;
  rememberedEdge_ = 0;
  rememberedLine_ = 1;
  row_ = 0;

  const int64_t span = (reader_.EndTime() - reader_.StartTime()) / 1000;
  bool aborted = false;
  int state = kStOpcode;
  for (uint32_t steps = 1; state != kStop; ++steps) {
    if (AbortRequested(cfg)) {
      aborted = true;
      break;
    }
    if ((steps & 255) == 0 && span > 0) {
      cfg->progress = int32_t(std::min<int64_t>(500, (position_ - reader_.StartTime()) / (2 * span)));
    }
    state = Step(state);
  }
  if (!aborted && !lastIsEnd_) AppendItem(kEnd, row_, 0, position_);
  cfg->progress = 750;
  times_.Append(reader_.EndTime());
  words_.Append(kEnd);
  return words_.Count() == times_.Count();
}

void SpiNandAnalysis::AppendItem(int kind, int row, uint32_t value, int64_t time) {
  const uint32_t word =
      uint32_t(kind) | uint32_t(row & 0xFF) << 8 | uint32_t(cursor_.ReadMode() & 0xFF) << 16;
  words_.Append(word);
  words_.Append(value);
  times_.Append(time);
  times_.Append(time);
  lastIsEnd_ = kind == kEnd;
  addressWordIndex_ = kind == kAddress ? words_.Count() - 1 : -1;
}

void SpiNandAnalysis::EndCommand(int64_t at) {
  inCommand_ = false;
  if (!lastIsEnd_) AppendItem(kEnd, row_, 0, at);
}

int SpiNandAnalysis::Step(int state) {
  switch (state) {
    case kStOpcode:
      return StateOpcode();
    case kStPreAddress:
      return StatePreAddress();
    case kStAddress:
      return StateAddress();
    case kStDummy:
      return StateDummy();
    case kStData:
      return StateData();
    case kStTrailing:
      return StateTrailing();
    case kStUnknown:
      return StateUnknown();
    default:
      return kStop;
  }
}

int SpiNandAnalysis::StateOpcode() {
  bitsPerClock_ = 1;
  featureTracking_ = false;
  uint32_t opcode = 0;
  int64_t at = 0;
  const int result = ReadUnits(0, 1, -1, &opcode, &at);
  if (result == kEndOfCapture) return kStop;
  if (result == kCommandEnded) return kStOpcode;
  inCommand_ = true;
  row_ = cursor_.RowOf(uint8_t(opcode));
  AppendItem(kOpcode, row_, opcode & 0xFF, at);
  const SpiNandCommand& r = CurrentRow();
  remaining_ = r.dataCount;
  if (cursor_.IsUnknown(row_)) return kStUnknown;
  if (r.preAddressBits > 0) return kStPreAddress;
  if (r.addressBytes > 0) {
    bitsPerClock_ = r.addressWidth;
    featureTracking_ = (r.flags & kFeat) != 0;
    return kStAddress;
  }
  featureAddress_ = -1;
  return AfterAddress();
}

int SpiNandAnalysis::AfterAddress() {
  const SpiNandCommand& r = CurrentRow();
  if (r.dummyBits > 0) {
    bitsPerClock_ = r.addressWidth;
    return kStDummy;
  }
  if (r.dataCount <= 0 && r.dataCount != -1) return kStTrailing;
  bitsPerClock_ = r.dataWidth;
  return kStData;
}

int SpiNandAnalysis::StatePreAddress() {
  const SpiNandCommand& r = CurrentRow();
  bitsPerClock_ = 1;  // pre-address bits come one per clock
  for (int n = r.preAddressBits; n > 0; n -= 8) {
    uint32_t value = 0;
    int64_t at = 0;
    const int result = ReadUnits(0, 1, std::min(n, 8), &value, &at);
    if (result == kEndOfCapture) return kStop;
    if (result == kCommandEnded) return kStOpcode;
    AppendItem(kDummy, row_, value, at);
  }
  if (r.addressBytes > 0) {
    bitsPerClock_ = r.addressWidth;
    featureTracking_ = (r.flags & kFeat) != 0;
    return kStAddress;
  }
  featureAddress_ = -1;
  return AfterAddress();
}

int SpiNandAnalysis::StateAddress() {
  const SpiNandCommand& r = CurrentRow();
  featureAddress_ = -1;
  const int edge = (r.flags & kDtrA) ? 2 : 0;
  for (int i = 0; i < r.addressBytes; ++i) {
    uint32_t byte = 0;
    int64_t at = 0;
    const int result = ReadUnits(edge, 1, -1, &byte, &at);
    if (result == kEndOfCapture) return kStop;
    if (result == kCommandEnded) return kStOpcode;
    if (addressWordIndex_ >= 0) {
      // Further bytes shift into the address item from the right.
      words_.SetAt(addressWordIndex_, words_.At(addressWordIndex_) << 8 | (byte & 0xFF));
    } else {
      AppendItem(kAddress, row_, byte & 0xFF, at);
    }
    featureAddress_ = int(byte & 0xFF);
  }
  return AfterAddress();
}

int SpiNandAnalysis::StateDummy() {
  const SpiNandCommand& r = CurrentRow();
  const int edge = (r.flags & kDtrA) ? 2 : 0;
  for (int n = r.dummyBits; n > 0; n -= 8) {
    uint32_t value = 0;
    int64_t at = 0;
    const int units = std::max(1, std::min(n, 8) / bitsPerClock_);
    const int result = ReadUnits(edge, 1, units, &value, &at);
    if (result == kEndOfCapture) return kStop;
    if (result == kCommandEnded) return kStOpcode;
    AppendItem(kDummy, row_, value, at);
  }
  if (r.dataCount <= 0 && r.dataCount != -1) return kStTrailing;
  bitsPerClock_ = r.dataWidth;
  return kStData;
}

int SpiNandAnalysis::StateData() {
  const SpiNandCommand& r = CurrentRow();
  const bool out = r.direction == 1;
  int edge = 0;
  if (r.flags & kDtrD)
    edge = 2;
  else if (out && !latchOnRise_)
    edge = 1;
  uint32_t byte = 0;
  int64_t at = 0;
  const int result = ReadUnits(edge, out ? 0 : 1, -1, &byte, &at);
  if (result == kEndOfCapture) return kStop;
  if (result == kCommandEnded) return kStOpcode;
  AppendItem(remaining_ < 0 ? kStreamData : kData, row_, byte & 0xFF, out ? at + outputDelay_ : at);
  if (featureTracking_ && featureAddress_ != -1)
    cursor_.ApplyFeatureFields(uint32_t(featureAddress_), uint8_t(byte));
  if (remaining_ > 0) {
    --remaining_;
    return kStData;
  }
  if (remaining_ == -1) return kStData;
  return kStTrailing;
}

int SpiNandAnalysis::StateTrailing() {
  uint32_t byte = 0;
  int64_t at = 0;
  const int result = ReadUnits(-1, -1, -1, &byte, &at);
  if (result == kEndOfCapture) return kStop;
  if (result == kCommandEnded) return kStOpcode;
  AppendItem(kExtraData, row_, byte & 0xFF, rememberedLine_ == 0 ? at + outputDelay_ : at);
  return kStTrailing;
}

int SpiNandAnalysis::StateUnknown() {
  uint32_t pair = 0;
  int64_t at = 0;
  const int result = ReadPair(&pair, &at);
  if (result == kEndOfCapture) return kStop;
  if (result == kCommandEnded) return kStOpcode;
  AppendItem(kPair, row_, pair, at);
  return kStUnknown;
}

int SpiNandAnalysis::NextEdge(bool* sckChanged, bool* rising) {
  const bool previousSck = Bit(sample_, kSck);
  uint8_t next[cTrWave::kSampleBytes];
  int64_t at = position_;
  for (;;) {
    if (!reader_.NextTransition(&at, next)) return kEndOfCapture;
    if (at != position_) break;
    std::memcpy(sample_, next, sizeof sample_);
  }
  position_ = at;
  std::memcpy(sample_, next, sizeof sample_);
  if (Bit(sample_, kCs) && (!inCommand_ || DeselectAccepted(at))) {
    EndCommand(at);
    return kCommandEnded;
  }
  const bool sck = Bit(sample_, kSck);
  const bool held = referHold_ && bitsPerClock_ < 4 && !Bit(sample_, kSo3);
  *sckChanged = !held && sck != previousSck;
  *rising = !previousSck;
  return kDone;
}

int SpiNandAnalysis::ReadUnits(int edgeMode, int line, int units, uint32_t* value, int64_t* firstPosition) {
  if (edgeMode < 0) edgeMode = rememberedEdge_;
  if (line < 0) line = rememberedLine_;
  if (units < 0) units = std::max(1, 8 / bitsPerClock_);
  *value = 0;
  *firstPosition = position_;
  int taken = 0;
  while (taken < units) {
    bool changed = false, rising = false;
    const int result = NextEdge(&changed, &rising);
    if (result != kDone) return result;
    if (!changed) continue;
    // A double-rate phase starts on a rising edge: the falling edge that
    // ends the clock of the single-rate opcode carries none of its bits.
    if (edgeMode == 2 && taken == 0 && !rising) continue;
    if (edgeMode == 2 || (edgeMode == 0 && rising) || (edgeMode == 1 && !rising)) {
      if (taken == 0) *firstPosition = position_;
      *value = *value << bitsPerClock_ | SampleLines(position_, line);
      ++taken;
    }
  }
  rememberedEdge_ = edgeMode;
  rememberedLine_ = line;
  return kDone;
}

int SpiNandAnalysis::ReadPair(uint32_t* value, int64_t* firstPosition) {
  const int units = std::max(1, 8 / bitsPerClock_);
  uint32_t si = 0, so = 0;
  int siTaken = 0, soTaken = 0;
  *firstPosition = position_;
  while (siTaken < units || soTaken < units) {
    bool changed = false, rising = false;
    const int result = NextEdge(&changed, &rising);
    if (result != kDone) return result;
    if (!changed) continue;
    if (rising && siTaken < units) {
      if (siTaken == 0) *firstPosition = position_;
      si = si << bitsPerClock_ | SampleLines(position_, 1);
      ++siTaken;
    } else if (!rising && soTaken < units) {
      so = so << bitsPerClock_ | SampleLines(position_, 0);
      ++soTaken;
    }
  }
  *value = (si & 0xFF) << 8 | (so & 0xFF);
  return kDone;
}

uint32_t SpiNandAnalysis::SampleLines(int64_t at, int line) {
  uint8_t delayed[cTrWave::kSampleBytes];
  const uint8_t* sample = sample_;
  if (line == 0 && outputDelay_ > 0) {
    std::memset(delayed, 0, sizeof delayed);
    reader_.PeekSampleAt(at + outputDelay_, delayed);
    sample = delayed;
  }
  switch (bitsPerClock_) {
    case 1:
      return Bit(sample, line == 1 ? kSo0 : kSo1) ? 1 : 0;
    case 2:
      return uint32_t(Bit(sample, kSo1)) << 1 | uint32_t(Bit(sample, kSo0));
    default:
      return uint32_t(Bit(sample, kSo3)) << 3 | uint32_t(Bit(sample, kSo2)) << 2 |
             uint32_t(Bit(sample, kSo1)) << 1 | uint32_t(Bit(sample, kSo0));
  }
}

bool SpiNandAnalysis::DeselectAccepted(int64_t at) {
  if (deselectTime_ <= 0) return true;
  uint8_t sample[cTrWave::kSampleBytes];
  csReader_.GetSampleAt(at, sample);
  int64_t next = at;
  // The first change of CS# alone after a rise is its fall.
  if (!csReader_.NextTransition(&next, sample)) return true;
  return next >= at + deselectTime_;
}

void SpiNandAnalysis::BuildReport(_PLUGINCFG* cfg) {
  CloseReportHandle(reportHandle_);
  reportHandle_ = nullptr;
  cRptWriter writer;
  const int64_t rows = std::min<int64_t>(times_.Count(), INT32_MAX - 8);
  if (!writer.Open(cfg, int32_t(rows), false)) {
    writer.Close();
    return;
  }
  SpiNandReport(cfg, words_, times_, writer).Write();
  reportHandle_ = writer.Close();
}
