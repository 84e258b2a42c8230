#include "eSPIDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cRptWriter.h"
#include "cTrWave.h"
#include "cTrWaveLive.h"
#include "pa/espi/eSPICrc8.h"

using namespace espi;

namespace {

std::unique_ptr<cTrWave> MakeReader(const _PLUGINCFG* cfg) {
  if (cfg->liveHandle) return std::make_unique<cTrWaveLive>();
  return std::make_unique<cTrWave>();
}

bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }

inline bool Bit(const uint8_t* sample, int channel) { return cTrWave::ChannelBit(sample, channel); }

// The general capabilities register, whose I/O mode and alert mode fields
// change the link.
constexpr uint32_t kGeneralConfigFirst = 0x08;
constexpr uint32_t kGeneralConfigLast = 0x0B;

}  // namespace

eSPIDecoder::eSPIDecoder() = default;

eSPIDecoder::~eSPIDecoder() { SetReportHandle(nullptr); }

void eSPIDecoder::SetReportHandle(void* handle) {
  if (reportHandle_) CloseReportHandle(reportHandle_);
  reportHandle_ = handle;
}

void eSPIDecoder::RouteLists(PluginCallbackTable* table) {
  positions_.Route(table, 0);
  values_.Route(table, 1);
}

uint32_t eSPIDecoder::HeaderWord(int kind, uint8_t opcode, bool alert, int32_t category, uint8_t ecCommand) {
  return uint32_t(kind & 0xFF) | uint32_t(opcode) << 8 | (alert ? 1u << 16 : 0u) |
         (uint32_t(category) & 0xFEu) << 16 | uint32_t(ecCommand) << 24;
}

bool eSPIDecoder::Peek(int64_t time, uint8_t* sample) {
  std::memset(sample, 0, 16);
  return wave_->PeekSampleAt(time, sample);
}

bool eSPIDecoder::CsInactive(const uint8_t* sample) const {
  const bool high = Bit(sample, settings_.channel[kCS]);
  return settings_.csActiveHigh ? !high : high;
}

bool eSPIDecoder::AlertLow(const uint8_t* sample) const {
  if (!settings_.alertPin) return false;
  const int channel = active_.alertMode == 1 ? settings_.channel[kAlert] : settings_.channel[kIO1];
  return !Bit(sample, channel);
}

void eSPIDecoder::ResetLink() {
  active_ = Link{};
  pending_ = Link{};
}

void eSPIDecoder::AppendRow(int64_t position, int kind, uint32_t value, bool alert) {
  const uint32_t header = HeaderWord(kind, opcodeByte_, kind == kRowIdle && alert, category_, ecCommand_);
  if (haveLast_ && kind == kRowIdle && (lastHeader_ & 0xFF) == kRowIdle &&
      ((lastHeader_ ^ header) & (1u << 16)) == 0)
    return;
  if (haveLast_ && kind == kRowReset && (lastHeader_ & 0xFF) == kRowReset) return;
  positions_.Append(position);
  positions_.Append(position);
  values_.Append(header);
  values_.Append(value);
  haveLast_ = true;
  lastHeader_ = header;
}

int eSPIDecoder::ReadUnit(Edge edge, Dir dir, int clocks, uint32_t* value, int64_t* firstEdge) {
  if (edge == kEdgePrevious)
    edge = lastEdge_;
  else
    lastEdge_ = edge;
  if (dir == kDirPrevious)
    dir = lastDir_;
  else
    lastDir_ = dir;
  const int lines = active_.dataLines;
  if (clocks <= 0) clocks = 8 / lines;
  const int sck = settings_.channel[kSCK];
  uint32_t bits = 0;
  int got = 0;
  uint8_t next[16];
  while (got < clocks) {
    int64_t t = now_;
    if (!wave_->NextTransition(&t, next)) {
      if (t >= now_) now_ = t;
      return kEndOfData;
    }
    const bool sckBefore = Bit(sample_, sck);
    std::memcpy(sample_, next, sizeof sample_);
    now_ = t;
    if (settings_.resetPin && !Bit(sample_, settings_.channel[kReset])) {
      uint8_t after[16];
      if (Peek(t + 1, after) && !Bit(after, settings_.channel[kReset])) {
        AppendRow(t, kRowReset, 0);
        ResetLink();
        resetPending_ = false;
        return kReleased;
      }
    }
    if (CsInactive(sample_)) {
      bool released = true;
      if (settings_.tshslSamples > 1) {
        // A deselect shorter than tSHSL is a glitch of CS#, not the end.
        uint8_t cs[16];
        int64_t change = t;
        csWave_->GetSampleAt(t, cs);
        if (csWave_->NextTransition(&change, cs) && change - t < settings_.tshslSamples) released = false;
      }
      if (released) {
        AppendRow(t, kRowIdle, 0, AlertLow(sample_));
        return kReleased;
      }
    }
    const bool sckNow = Bit(sample_, sck);
    if (sckNow == sckBefore) continue;
    const int64_t previousChange = lastSckChange_;
    lastSckChange_ = t;
    if (sckNow != (edge == kEdgeRising)) continue;
    if (settings_.glitchFilter) {
      uint8_t after[16];
      if (Peek(t + 1, after) && Bit(after, sck) != sckNow) continue;
      if (t - previousChange == 1) continue;
    }
    int64_t at = t;
    uint8_t delayed[16];
    const uint8_t* s = sample_;
    if (dir == kFromTarget && settings_.tclqvSamples > 0) {
      at = t + settings_.tclqvSamples;
      Peek(at, delayed);
      s = delayed;
    }
    int lineChannel[4];
    int n = 0;
    if (lines == 1) {
      lineChannel[n++] = settings_.channel[dir == kFromTarget ? kIO1 : kIO0];
    } else {
      for (int k = lines - 1; k >= 0; --k) lineChannel[n++] = settings_.channel[kIO0 + k];
    }
    uint8_t before[16], after[16];
    const bool glitch = settings_.glitchFilter && Peek(at - 1, before) && Peek(at + 1, after);
    for (int k = 0; k < n; ++k) {
      bool level = Bit(s, lineChannel[k]);
      if (glitch && Bit(before, lineChannel[k]) == Bit(after, lineChannel[k]))
        level = Bit(before, lineChannel[k]);
      bits = bits << 1 | (level ? 1u : 0u);
    }
    if (got == 0 && firstEdge) *firstEdge = t;
    if (collectEdges_) edgeTimes_.push_back(t);
    ++got;
  }
  *value = bits;
  return kReadOk;
}

int eSPIDecoder::ReadByte(Edge edge, Dir dir, uint8_t* byte, int64_t* firstEdge) {
  uint32_t v = 0;
  const int r = ReadUnit(edge, dir, 0, &v, firstEdge);
  *byte = uint8_t(v);
  return r;
}

int eSPIDecoder::Finish(int result) { return result == kReleased ? 0 : -1; }

int eSPIDecoder::DetectDataLines() {
  std::unique_ptr<cTrWave> reader = MakeReader(cfg_);
  cTrWave& r = *reader;
  r.SetTimeRange(cfg_, settings_.rangeStart, settings_.rangeEnd, 0, 0);
  r.ClearChannels();
  for (int slot = kCS; slot <= kIO3; ++slot) r.AddChannel(settings_.channel[slot]);
  uint8_t s[16] = {};
  if (!r.GetSampleAt(settings_.rangeStart, s)) return 1;
  int64_t edges = 0, lastRise = -1, shortest = INT64_MAX, longest = 0, sum = 0;
  bool seenHigh[4] = {}, seenLow[4] = {};
  bool sck = Bit(s, settings_.channel[kSCK]);
  bool active = !CsInactive(s);
  auto clear = [&] {
    edges = sum = longest = 0;
    lastRise = -1;
    shortest = INT64_MAX;
    for (int k = 0; k < 4; ++k) seenHigh[k] = seenLow[k] = false;
  };
  int64_t t = 0;
  while (r.NextTransition(&t, s)) {
    if (AbortRequested(cfg_)) break;
    const bool nowActive = !CsInactive(s);
    if (active && !nowActive) {
      if (edges > 8) {
        const int64_t mean = sum / (edges - 1);
        if (mean > 0 && double(longest) / double(mean) < 1.5 && double(shortest) / double(mean) > 0.5) {
          if (seenHigh[3] && seenLow[3]) return 4;
          if (seenHigh[2] && seenLow[2]) return 4;
          if (seenHigh[1] && seenLow[1]) return 2;
          return 1;
        }
      }
      clear();
    }
    active = nowActive;
    const bool sckNow = Bit(s, settings_.channel[kSCK]);
    if (active) {
      if (sckNow && !sck) {
        ++edges;
        if (lastRise >= 0) {
          const int64_t period = t - lastRise;
          shortest = std::min(shortest, period);
          longest = std::max(longest, period);
          sum += period;
        }
        lastRise = t;
      }
      if (edges < 8) {
        for (int k = 0; k < 4; ++k) {
          if (Bit(s, settings_.channel[kIO0 + k]))
            seenHigh[k] = true;
          else
            seenLow[k] = true;
        }
      }
    }
    sck = sckNow;
  }
  return 1;
}

bool eSPIDecoder::Decode(_PLUGINCFG* cfg) {
  cfg_ = cfg;
  if (cfg->noData && (cfg->noData(this) & 1) != 0) return false;
  wave_ = MakeReader(cfg);
  csWave_ = MakeReader(cfg);
  // Reset also opens the spill file a local list needs before it can be
  // handed to the host as one mapped array.
  values_.Reset();
  positions_.Reset();
  settings_ = ReadDecodeSettings(cfg);
  for (cTrWave* reader : {wave_.get(), csWave_.get()}) {
    reader->SetTimeRange(cfg, settings_.rangeStart, settings_.rangeEnd, 0, 0);
    reader->ClearChannels();
  }
  for (int slot = kCS; slot <= kIO3; ++slot) wave_->AddChannel(settings_.channel[slot]);
  if (settings_.alertPin) wave_->AddChannel(settings_.channel[kAlert]);
  if (settings_.resetPin) wave_->AddChannel(settings_.channel[kReset]);
  csWave_->AddChannel(settings_.channel[kCS]);

  int lines = settings_.dataLines;
  if (lines == 8) lines = DetectDataLines();
  startLines_ = lines;
  active_.dataLines = pending_.dataLines = lines;
  active_.alertMode = pending_.alertMode = settings_.alertMode;

  const bool ok = RunPhases();
  cfg->progress = 750;
  if (values_.Count() == positions_.Count() - 1)
    values_.Append(kRowIdle);
  else
    AppendRow(wave_->EndTime(), kRowIdle, 0, AlertLow(sample_));
  wave_.reset();
  csWave_.reset();
  return ok && values_.Count() == positions_.Count();
}

bool eSPIDecoder::RunPhases() {
  opcode_ = nullptr;
  opcodeByte_ = 0;
  cycle_ = nullptr;
  category_ = kCatUnknown;
  address_ = 0;
  ecCommand_ = 0;
  resetPending_ = trackConfig_ = configAddressKnown_ = false;
  configAddress_ = configData_ = 0;
  crc_.Clear();
  haveLast_ = false;
  lastSckChange_ = -2;
  lastEdge_ = kEdgeRising;
  lastDir_ = kFromController;
  collectEdges_ = false;
  edgeTimes_.clear();
  std::memset(sample_, 0, sizeof sample_);
  now_ = settings_.rangeStart;
  if (!wave_->GetSampleAt(settings_.rangeStart, sample_)) {
    AppendRow(0, kRowIdle, 0);
    return true;
  }
  now_ = std::max<int64_t>(settings_.rangeStart, wave_->StartTime());
  AppendRow(0, kRowIdle, 0, AlertLow(sample_));
  int state = CsInactive(sample_) ? 0 : 13;
  const int64_t span = settings_.rangeEnd - settings_.rangeStart;
  const int64_t divisor = span / 1000 * 2;
  for (;;) {
    if (AbortRequested(cfg_)) return false;
    if (divisor != 0) cfg_->progress = int32_t((now_ - settings_.rangeStart) / divisor);
    int next = 0;
    switch (state) {
      case 0:
        next = HandleOpcode();
        break;
      case 1:
        next = HandleHeader(false);
        break;
      case 2:
        next = HandleAddress(2);
        break;
      case 3:
        next = HandleAddress(4);
        break;
      case 4:
        next = HandleData(false);
        break;
      case 5:
        next = HandleCrc(false);
        break;
      case 6:
        next = HandleTurnAround();
        break;
      case 7:
        next = HandleResponse();
        break;
      case 8:
        next = HandleHeader(true);
        break;
      case 9:
        next = HandleData(true);
        break;
      case 10:
        next = HandleCrc(true);
        break;
      case 11:
        next = HandleStatus();
        break;
      case 13:
        next = HandleReserved();
        break;
      case 14:
        next = HandleVWire(false);
        break;
      case 16:
        next = HandleVWire(true);
        break;
      default:
        next = 0;
        break;
    }
    if (next < 0) {
      AppendRow(now_, kRowIdle, 0, AlertLow(sample_));
      return true;
    }
    state = next;
  }
}

int eSPIDecoder::HandleOpcode() {
  active_ = pending_;
  crc_.Clear();
  collectEdges_ = settings_.autoTiming;
  edgeTimes_.clear();
  uint8_t byte = 0;
  int64_t at = now_;
  const int r = ReadByte(kEdgeRising, kFromController, &byte, &at);
  collectEdges_ = false;
  if (r != kReadOk) return Finish(r);
  crc_.Append(byte);
  opcode_ = FindOpcode(byte);
  opcodeByte_ = byte;
  category_ = opcode_ ? opcode_->category : kCatUnknown;
  cycle_ = nullptr;
  address_ = 0;
  trackConfig_ = false;
  AppendRow(at, kRowOpcode, byte);
  if (settings_.autoTiming && edgeTimes_.size() >= 2 && settings_.psPerSample > 0) {
    const double mean = double(edgeTimes_.back() - edgeTimes_.front()) / double(edgeTimes_.size() - 1);
    if (mean > 0) {
      int tclqv = 20, tshsl = 50;
      TimingForClock(1e12 / (mean * double(settings_.psPerSample)), &tclqv, &tshsl);
      settings_.tclqvSamples =
          settings_.risingResponse ? 0 : NanosecondsToSamples(tclqv, settings_.psPerSample);
      settings_.tshslSamples = NanosecondsToSamples(tshsl, settings_.psPerSample);
    }
  }
  if (!opcode_) return 13;
  if (byte == 0x22) {
    trackConfig_ = true;
    configAddressKnown_ = false;
    configAddress_ = configData_ = 0;
  }
  switch (opcode_->next) {
    case kNextHeader:
      return 1;
    case kNextAddress16:
      return 2;
    case kNextAddress32:
      return 3;
    case kNextVWire:
      return 14;
    case kNextReset:
      resetPending_ = true;
      return 13;
    case kNextCrc:
    default:
      return 5;
  }
}

int eSPIDecoder::HandleHeader(bool response) {
  const Edge edge = response ? ResponseEdge() : kEdgeRising;
  const Dir dir = response ? kFromTarget : kFromController;
  uint8_t byte = 0;
  int64_t at = now_;
  int r = ReadByte(edge, dir, &byte, &at);
  if (r != kReadOk) return Finish(r);
  crc_.Append(byte);
  const eSPICycleType* cycle = FindCycleType(byte, category_);
  AppendRow(at, kRowCycleType, byte);
  if (!cycle) return 13;
  if (!response) cycle_ = cycle;
  const int lines = active_.dataLines;
  // A field of fewer than eight bits: a nibble read on its own clocks.
  auto readNibble = [&](uint32_t* v, int64_t* pos) {
    return ReadUnit(edge, dir, std::max(1, 4 / lines), v, pos);
  };
  uint32_t tag = 0, lengthHigh = 0;
  int64_t tagAt = now_, lengthAt = now_;
  if ((r = readNibble(&tag, &tagAt)) != kReadOk) return Finish(r);
  AppendRow(tagAt, kRowTag, tag & 0xF);
  if ((r = readNibble(&lengthHigh, &lengthAt)) != kReadOk) return Finish(r);
  AppendRow(lengthAt, kRowLength, lengthHigh & 0xF);
  crc_.Append(uint8_t((tag & 0xF) << 4 | (lengthHigh & 0xF)));
  uint8_t lengthLow = 0;
  if ((r = ReadByte(edge, dir, &lengthLow, &at)) != kReadOk) return Finish(r);
  crc_.Append(lengthLow);
  AppendRow(at, kRowLength, lengthLow);
  const uint32_t length = (lengthHigh & 0xF) << 8 | lengthLow;

  auto readBytes = [&](int count, int kind) {
    for (int i = 0; i < count; ++i) {
      uint8_t b = 0;
      int64_t pos = now_;
      const int rr = ReadByte(edge, dir, &b, &pos);
      if (rr != kReadOk) return rr;
      crc_.Append(b);
      AppendRow(pos, kind, b);
    }
    return int(kReadOk);
  };
  if (cycle->message) {
    if ((r = readBytes(1, cycle->messageWithData ? kRowMessageCode : kRowAddress)) != kReadOk)
      return Finish(r);
    if ((r = readBytes(4, cycle->messageWithData ? kRowMessageByte : kRowData)) != kReadOk) return Finish(r);
  }
  if (cycle->addressBits > 0) {
    if ((r = readBytes(cycle->addressBits / 8, kRowAddress)) != kReadOk) return Finish(r);
  }
  if (cycle->data) {
    if ((r = readBytes(int(length), kRowData)) != kReadOk) return Finish(r);
  }
  return response ? 11 : 5;
}

int eSPIDecoder::HandleAddress(int bytes) {
  address_ = 0;
  for (int i = 0; i < bytes; ++i) {
    uint8_t byte = 0;
    int64_t at = now_;
    const int r = ReadByte(kEdgeRising, kFromController, &byte, &at);
    if (r != kReadOk) return Finish(r);
    crc_.Append(byte);
    address_ = address_ << 8 | byte;
    AppendRow(at, bytes == 2 ? kRowAddress : kRowAddress32, byte);
  }
  if (trackConfig_) {
    configAddress_ = address_;
    configAddressKnown_ = true;
  }
  return opcode_ && opcode_->carriesData ? 4 : 5;
}

int eSPIDecoder::HandleData(bool response) {
  const int count = opcode_ ? opcode_->size : 0;
  for (int i = 0; i < count; ++i) {
    uint8_t byte = 0;
    int64_t at = now_;
    const int r = response ? ReadByte(ResponseEdge(), kFromTarget, &byte, &at)
                           : ReadByte(kEdgeRising, kFromController, &byte, &at);
    if (r != kReadOk) return Finish(r);
    crc_.Append(byte);
    if (!response) {
      if (opcodeByte_ == 0x44 && (address_ == 0x64 || address_ == 0x66)) ecCommand_ = byte;
      if (trackConfig_ && i < 4) configData_ |= uint32_t(byte) << (8 * i);
    }
    AppendRow(at, response ? kRowResponseData : kRowData, byte);
  }
  return response ? 11 : 5;
}

int eSPIDecoder::HandleCrc(bool response) {
  uint8_t byte = 0;
  int64_t at = now_;
  const int r = response ? ReadByte(ResponseEdge(), kFromTarget, &byte, &at)
                         : ReadByte(kEdgeRising, kFromController, &byte, &at);
  if (r != kReadOk) return Finish(r);
  const uint8_t computed = eSPICrc8(crc_);
  if (computed == byte)
    AppendRow(at, response ? kRowResponseCrc : kRowCrc, byte);
  else
    AppendRow(at, response ? kRowResponseCrcMismatch : kRowCrcMismatch, uint32_t(byte) << 8 | computed);
  return response ? 13 : 6;
}

int eSPIDecoder::HandleTurnAround() {
  uint32_t value = 0;
  int64_t at = now_;
  const int r = ReadUnit(kEdgeRising, kFromController, 2, &value, &at);
  if (r != kReadOk) return Finish(r);
  AppendRow(at, kRowTurnAround, value);
  return 7;
}

int eSPIDecoder::HandleResponse() {
  uint8_t byte = 0;
  int64_t at = now_;
  const int r = ReadByte(ResponseEdge(), kFromTarget, &byte, &at);
  if (r != kReadOk) return Finish(r);
  AppendRow(at, kRowResponse, byte);
  crc_.Clear();
  crc_.Append(byte);
  const ResponseCode code = ClassifyResponse(byte);
  if (code == kRespWaitState) return 7;
  if (code != kRespAccept) {
    trackConfig_ = false;
    return 11;
  }
  const int32_t appended = AppendCategory(byte);
  if (appended) category_ = appended;
  if (opcodeByte_ == 0x25) {
    const int bits = byte >> 6;
    if (bits == 1 || bits == 3) return 8;
    if (bits == 2) return 16;
  }
  if (opcode_) {
    if (opcode_->response == kRespHeader) return 8;
    if (opcode_->response == kRespData) return 9;
    if (opcode_->response == kRespVWire) return 16;
  }
  return cycle_ && cycle_->expectsCompletion ? 8 : 11;
}

int eSPIDecoder::HandleStatus() {
  if (trackConfig_ && configAddressKnown_) {
    if (configAddress_ >= kGeneralConfigFirst && configAddress_ <= kGeneralConfigLast) {
      const uint32_t mode = (configData_ >> 26) & 3;
      if (mode != 3) pending_.dataLines = 1 << mode;
      pending_.alertMode = int((configData_ >> 28) & 1);
    }
    trackConfig_ = false;
  }
  for (int i = 0; i < 2; ++i) {
    uint8_t byte = 0;
    int64_t at = now_;
    const int r = ReadByte(ResponseEdge(), kFromTarget, &byte, &at);
    if (r != kReadOk) return Finish(r);
    crc_.Append(byte);
    AppendRow(at, kRowStatus, byte);
  }
  return 10;
}

int eSPIDecoder::HandleVWire(bool response) {
  const Edge edge = response ? ResponseEdge() : kEdgeRising;
  const Dir dir = response ? kFromTarget : kFromController;
  uint8_t count = 0;
  int64_t at = now_;
  int r = ReadByte(edge, dir, &count, &at);
  if (r != kReadOk) return Finish(r);
  crc_.Append(count);
  AppendRow(at, kRowLength, count);
  for (int i = 0; i <= count; ++i) {
    uint8_t index = 0, data = 0;
    if ((r = ReadByte(edge, dir, &index, &at)) != kReadOk) return Finish(r);
    crc_.Append(index);
    AppendRow(at, response ? kRowResponseVWireIndex : kRowVWireIndex, index);
    if ((r = ReadByte(edge, dir, &data, &at)) != kReadOk) return Finish(r);
    crc_.Append(data);
    AppendRow(at, response ? kRowResponseVWireData : kRowVWireData, data);
  }
  return response ? 11 : 5;
}

int eSPIDecoder::HandleReserved() {
  uint8_t byte = 0;
  int64_t at = now_;
  const int r = ReadByte(kEdgePrevious, kDirPrevious, &byte, &at);
  if (r == kReleased) {
    if (resetPending_) {
      ResetLink();
      resetPending_ = false;
    }
    return 0;
  }
  if (r != kReadOk) return -1;
  if (!resetPending_)
    AppendRow(lastDir_ == kFromTarget ? at + settings_.tclqvSamples : at, kRowReserved, byte);
  return 13;
}
