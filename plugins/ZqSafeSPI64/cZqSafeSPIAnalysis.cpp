#include "cZqSafeSPIAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SafeSpiSettings.h"
#include "ValueText.h"
#include "cRptWriter.h"
#include "cTrWave.h"

int32_t cZqSafeSPIAnalysis::ColumnWidths[16] = {54, 46, 56, 64, 62, 62, 190, 78, 62, 94, 210, 310, 0};

namespace {

bool Bit(const uint8_t* sample, int channel) { return cTrWave::ChannelBit(sample, channel); }

uint64_t Bits(uint64_t word, int msb, int lsb) {
  const int n = msb - lsb + 1;
  return (word >> lsb) & ((uint64_t(1) << n) - 1);
}

}  // namespace

cZqSafeSPIAnalysis::cZqSafeSPIAnalysis()
    : periodHistogram_(new SafeSpiHistogram), activeHistogram_(new SafeSpiHistogram) {
  SetWriteBack(false);
  periodHistogram_->Clear();
  activeHistogram_->Clear();
}

cZqSafeSPIAnalysis::~cZqSafeSPIAnalysis() {
  CloseReportHandle(reportHandle_);
  delete periodHistogram_;
  delete activeHistogram_;
}

void cZqSafeSPIAnalysis::RouteLists(PluginCallbackTable* table) {
  times_.Route(table, 0);
  items_.Route(table, 1);
  live_ = table != nullptr;
}

void cZqSafeSPIAnalysis::UpdateColumnWidths(const PluginConfig* cfg) {
  static const int32_t kBoth[] = {54, 46, 56, 64, 62, 62, 190, 78, 62, 94, 210, 310, 0};
  static const int32_t kMiso[] = {54, 56, 62, 62, 190, 78, 62, 94, 210, 310, 0};
  static const int32_t kMosi[] = {54, 56, 64, 46, 56, 78, 62, 94, 210, 310, 0};
  SafeSpiSettings s(const_cast<PluginConfig*>(cfg));
  const int32_t* widths = s.BothDirections() ? kBoth : s.DataLineMiso() ? kMiso : kMosi;
  std::memset(ColumnWidths, 0, sizeof ColumnWidths);
  for (int k = 0; widths[k]; ++k) ColumnWidths[k] = widths[k];
}

void cZqSafeSPIAnalysis::ResetState() {
  queuePositions_.clear();
  queueCodes_.clear();
  frameOpen_ = false;
  frame_ = SafeSpiFrame();
  previousRequest_ = false;
  previousTarget_ = 0;
  waitingAnswer_ = -1;
  timingIndex_ = -1;
  periodHistogram_->Clear();
  activeHistogram_->Clear();
  sckPeriod_ = 0;
  sckFlags_ = 0;
}

int cZqSafeSPIAnalysis::Analyse(PluginConfig* cfg, uint64_t** positions, int32_t** items) {
  cfg_ = cfg;
  UpdateColumnWidths(cfg);
  items_.Reset();
  times_.Reset();
  if (!Run()) {
    items_.Reset();
    times_.Reset();
    times_.Append(0);
    items_.Append(0);
  }
  if (!live_) {
    items_.Finish();
    times_.Finish();
    if (positions) *positions = reinterpret_cast<uint64_t*>(times_.Data());
    if (items) *items = reinterpret_cast<int32_t*>(items_.Data());
  }
  const int64_t n = times_.Count();
  return n > INT32_MAX ? INT32_MAX : int(n);
}

bool cZqSafeSPIAnalysis::Run() {
  if (CheckAbort() & 1) return false;
  if (items_.Count() || times_.Count()) {
    items_.Reset();
    times_.Reset();
  }
  SafeSpiSettings s(cfg_);
  csChannel_ = s.Channel(0);
  sckChannel_ = s.Channel(1);
  mosiChannel_ = s.Channel(2);
  misoChannel_ = s.Channel(3);
  frameLength_ = s.FrameLength();
  mode_ = s.Mode();
  fixedFrame_ = s.FixedFrame();
  slaveAddress_ = s.SlaveAddress();
  csHigh_ = s.CsActiveHigh();
  cpol_ = s.Cpol();
  verifyCrc_ = s.VerifyCrc();
  zeroRule_ = s.ZeroMisoNoResponse();
  frTyp_ = s.DecodeFrTyp();
  dataMiso_ = s.DataLineMiso();
  bothDirections_ = s.BothDirections();
  checkTiming_ = s.CheckTiming();
  ResetState();
  const int from = s.From(), to = s.To();
  rangeStart_ = from == 0 || from > 6 ? 0 : cfg_->rangePoints[from];
  rangeEnd_ = to == 0 || to > 6 ? cfg_->rangePoints[0] + 1 : cfg_->rangePoints[to];
  if (rangeEnd_ < rangeStart_) std::swap(rangeStart_, rangeEnd_);

  if (!live_) {
    if (!OpenWave(rangeStart_, rangeEnd_)) return false;
    MeasureSckPeriods();
    CloseWave();
  }
  if (!OpenWave(rangeStart_, rangeEnd_)) return false;
  DecodeFrames();
  CloseWave();
  if (times_.Count() == 0) return false;
  return times_.Count() == items_.Count();
}

bool cZqSafeSPIAnalysis::Asserted(const uint8_t* sample) const { return Bit(sample, csChannel_) == csHigh_; }

void cZqSafeSPIAnalysis::MeasureSck(bool csBefore, bool csNow, bool activeBefore, bool activeNow, int64_t t,
                                    int64_t* lastLeading) {
  if (csNow != csBefore) {
    *lastLeading = -1;
  } else if (csBefore && activeNow != activeBefore) {
    if (activeNow) {
      if (*lastLeading >= 0) LogHistogramAdd(*periodHistogram_, double(t - *lastLeading));
      *lastLeading = t;
    } else if (*lastLeading >= 0) {
      LogHistogramAdd(*activeHistogram_, double(t - *lastLeading));
    }
  }
}

uint32_t cZqSafeSPIAnalysis::SckRateCode() const {
  const int64_t rate = cfg_->sampleRate;
  const double hz = sckPeriod_ > 0 && rate > 0 ? double(rate) / sckPeriod_ : 0;
  const uint32_t khz = uint32_t(std::min(std::floor(hz / 1000 + 0.5), 262143.0));
  uint32_t code = khz | sckFlags_ | (1u << 20);
  if (hz > 0 && (hz < 95000 || hz > 10500000)) code |= kSafeSpiError;
  return code;
}

void cZqSafeSPIAnalysis::MeasureSckPeriods() {
  uint8_t sample[16] = {};
  int64_t t = rangeStart_;
  if (!ReadSample(&t, sample)) return;
  bool cs = Asserted(sample);
  bool active = Bit(sample, sckChannel_) != cpol_;
  int64_t lastLeading = -1;
  while (NextTransition(&t, sample)) {
    if (Abort()) break;
    const bool csNow = Asserted(sample);
    const bool activeNow = Bit(sample, sckChannel_) != cpol_;
    MeasureSck(cs, csNow, active, activeNow, t, &lastLeading);
    cs = csNow;
    active = activeNow;
  }
  sckPeriod_ = EstimateSckPeriod(*periodHistogram_, *activeHistogram_, &sckFlags_);
}

void cZqSafeSPIAnalysis::DecodeFrames() {
  uint8_t sample[16] = {};
  int64_t t = rangeStart_;
  if (!ReadSample(&t, sample)) return;
  _PLUGINCFG* host = HostConfig();
  const int64_t span = rangeEnd_ - rangeStart_ + 1;

  // A live capture is decoded as its samples arrive, in one pass: its SCK
  // is measured on the way and its rate item closes the list.
  if (!live_) {
    times_.Append(0);
    items_.Append(SckRateCode());
  }
  if (checkTiming_ && !live_) {
    timingIndex_ = items_.Count();
    for (uint32_t i = 0; i < 15; ++i)
      for (uint32_t kind = 5; kind <= 8; ++kind) {
        times_.Append(0);
        items_.Append((kind << 20) | i);
      }
  }

  bool cs = Asserted(sample);
  bool sckActive = Bit(sample, sckChannel_) != cpol_;
  int64_t lastLeading = -1;
  if (cs) {
    frame_ = SafeSpiFrame();
    frame_.start = frame_.end = t;
    frameOpen_ = true;
  }
  while (NextTransition(&t, sample)) {
    if (Abort()) break;
    if (host && span > 0)
      host->progress = int32_t(std::clamp<int64_t>((t - rangeStart_) * 500 / span, 0, 500));
    const bool csNow = Asserted(sample);
    const bool activeNow = Bit(sample, sckChannel_) != cpol_;
    if (cs && csNow && activeNow != sckActive && frameOpen_)
      ClockBit(activeNow, Bit(sample, mosiChannel_), Bit(sample, misoChannel_), t);
    if (live_) MeasureSck(cs, csNow, sckActive, activeNow, t, &lastLeading);
    if (!cs && csNow) {
      frame_ = SafeSpiFrame();
      frame_.start = frame_.end = t;
      frameOpen_ = true;
    } else if (cs && !csNow && frameOpen_) {
      frame_.end = t;
      frame_.cutOff = false;
      ProcessFrame();
      frameOpen_ = false;
    }
    cs = csNow;
    sckActive = activeNow;
  }
  if (frameOpen_) {
    frame_.end = rangeEnd_;
    frame_.cutOff = true;
    ProcessFrame();
    frameOpen_ = false;
  }
  if (live_) {
    sckPeriod_ = EstimateSckPeriod(*periodHistogram_, *activeHistogram_, &sckFlags_);
    QueueItemAfter(rangeEnd_, SckRateCode());
  }
  QueueItemAfter(rangeEnd_, kSafeSpiEnd);
  CommitItems(queueCodes_.size());
  if (timingIndex_ >= 0 && !live_ && items_.Count() >= timingIndex_ + 60) MeasureBusTiming();
}

void cZqSafeSPIAnalysis::ClockBit(bool leading, bool mosi, bool miso, int64_t position) {
  SafeSpiFrame& f = frame_;
  if (leading) {
    if (f.leadingEdges < 48) {
      f.mosiLeading = (f.mosiLeading << 1) | uint64_t(mosi);
      f.misoLeading = (f.misoLeading << 1) | uint64_t(miso);
      f.leadingPositions[f.leadingEdges] = position;
    }
    if (f.leadingEdges < INT32_MAX) ++f.leadingEdges;
  } else {
    const int index = f.leadingEdges - 1;
    if (index >= 0 && index < 48) {
      f.mosiTrailing = (f.mosiTrailing << 1) | uint64_t(mosi);
      f.misoTrailing = (f.misoTrailing << 1) | uint64_t(miso);
      f.trailingPositions[index] = position;
    }
  }
}

void cZqSafeSPIAnalysis::ChooseFrameFormat(int* bits, bool* inFrame) const {
  struct Candidate {
    int bits;
    bool inFrame;
  };
  const Candidate candidates[3] = {{32, false}, {32, true}, {48, false}};
  int best = -1, bestScore = -1;
  for (int k = 0; k < 3; ++k) {
    const Candidate& c = candidates[k];
    if (frameLength_ == 1 && c.bits != 32) continue;
    if (frameLength_ == 2 && c.bits != 48) continue;
    if (mode_ == 0 && c.inFrame) continue;
    if (mode_ == 1 && !c.inFrame) continue;
    const uint64_t mosi = c.inFrame ? frame_.mosiTrailing : frame_.mosiLeading;
    const uint64_t miso = c.inFrame ? frame_.misoTrailing : frame_.misoLeading;
    const int mosiType = c.bits == 48 ? 3 : c.inFrame ? 1 : 0;
    const int misoType = c.bits == 48 ? 3 : c.inFrame ? 2 : 0;
    int score = frame_.leadingEdges == c.bits ? 4 : 0;
    if (SafeSpiCrcMatches(mosiType, mosi)) score += 2;
    if (SafeSpiCrcMatches(misoType, miso)) score += 1;
    if (score > bestScore) {
      bestScore = score;
      best = k;
    }
  }
  *bits = best < 0 ? 32 : candidates[best].bits;
  *inFrame = best < 0 ? false : candidates[best].inFrame;
}

int64_t cZqSafeSPIAnalysis::QueueItem(int64_t position, uint32_t code) {
  queuePositions_.push_back(position);
  queueCodes_.push_back(code);
  return position;
}

int64_t cZqSafeSPIAnalysis::QueueItemAfter(int64_t position, uint32_t code) {
  int64_t last = -1;
  bool known = false;
  if (!queuePositions_.empty()) {
    last = queuePositions_.back();
    known = true;
  } else if (times_.Count() > 0) {
    last = times_.Last();
    known = true;
  }
  if (known && position <= last) position = last + 1;
  return QueueItem(position, code);
}

void cZqSafeSPIAnalysis::CommitItems(size_t count) {
  count = std::min(count, queueCodes_.size());
  for (size_t k = 0; k < count; ++k) {
    times_.Append(queuePositions_[k]);
    items_.Append(queueCodes_[k]);
  }
  queuePositions_.erase(queuePositions_.begin(), queuePositions_.begin() + long(count));
  queueCodes_.erase(queueCodes_.begin(), queueCodes_.begin() + long(count));
  if (waitingAnswer_ >= 0) {
    waitingAnswer_ -= int64_t(count);
    if (waitingAnswer_ < 0) waitingAnswer_ = -1;
  }
}

void cZqSafeSPIAnalysis::ProcessFrame() {
  const SafeSpiFrame& f = frame_;
  int bits = 32;
  bool inFrame = false;
  ChooseFrameFormat(&bits, &inFrame);
  const bool is48 = bits == 48;
  const uint64_t mosi = inFrame ? f.mosiTrailing : f.mosiLeading;
  const uint64_t miso = inFrame ? f.misoTrailing : f.misoLeading;
  const int64_t* edges = inFrame ? f.trailingPositions : f.leadingPositions;

  uint32_t flags = 0;
  if (f.leadingEdges != bits) flags |= 1;
  if (f.cutOff) flags |= 2;
  const bool mosiOk = SafeSpiCrcMatches(is48 ? 3 : inFrame ? 1 : 0, mosi);
  const bool misoOk = SafeSpiCrcMatches(is48 ? 3 : inFrame ? 2 : 0, miso);
  if (verifyCrc_ && !(dataMiso_ ? misoOk : mosiOk)) flags |= 4;
  bool noResponse = false;
  if (zeroRule_ && Bits(miso, bits - 1, 0) == 0 && !misoOk) {
    noResponse = true;
    flags |= previousRequest_ ? 0x20 : 0x40;
  }
  const uint32_t frameBits = (is48 ? kSafeSpi48Bit : 0) | (inFrame ? kSafeSpiInFrame : 0);
  uint32_t header = flags | uint32_t(std::min(f.leadingEdges, 255)) << 8 | frameBits;
  if ((flags & 3) || (dataMiso_ && (flags & 0x20))) header |= kSafeSpiError;
  const int64_t t0 = QueueItemAfter(f.start, header);
  QueueItem(t0, (uint32_t(kInfoMosiCheck) << 20) | (mosiOk ? 1 : 0) | frameBits);

  const uint32_t sa = uint32_t(is48 ? Bits(miso, 46, 37) : inFrame ? Bits(miso, 24, 20) : Bits(miso, 30, 21));
  const uint32_t answer = noResponse ? (1u << 11) : ((1u << 10) | sa);
  if (inFrame) {
    QueueItem(t0, (uint32_t(kInfoAnswer) << 20) | answer);
  } else {
    if (previousRequest_) QueueItem(t0, (uint32_t(kInfoPreviousRequest) << 20) | previousTarget_);
    if (waitingAnswer_ >= 0 && size_t(waitingAnswer_) < queueCodes_.size()) {
      if (!(flags & 3)) queueCodes_[size_t(waitingAnswer_)] |= answer;
      waitingAnswer_ = -1;
    }
    QueueItem(t0, uint32_t(kInfoAnswer) << 20);
    waitingAnswer_ = int64_t(queueCodes_.size()) - 1;
  }

  auto fields = [&](bool misoLine) {
    if (misoLine && noResponse) return;
    const uint64_t word = misoLine ? miso : mosi;
    const bool dBit = is48 ? Bits(word, 47, 47) : inFrame ? Bits(word, 25, 25) : Bits(word, 31, 31);
    SafeSpiFieldSpec spec[12];
    const int n = SafeSpiFieldLayout(bits, inFrame, fixedFrame_, misoLine, dBit, spec, 12);
    const bool dataLine = misoLine == dataMiso_;
    const bool lineOk = misoLine ? misoOk : mosiOk;
    for (int k = 0; k < n; ++k) {
      const SafeSpiFieldSpec& fs = spec[k];
      uint32_t value = uint32_t(Bits(word, fs.msb, fs.lsb) & 0xFFFFFF);
      if (fs.kind == kFieldStatus) value = (is48 ? 0x30 : fs.msb == 3 ? 0x20 : 0x10) | (value & 0xF);
      uint32_t code = value | uint32_t(fs.kind) << 26 | (misoLine ? kSafeSpiMiso : 0) | frameBits;
      bool error = false;
      if (fs.kind == kFieldCRC && verifyCrc_ && !lineOk) error = true;
      if (fs.kind == kFieldCE && (value & 1)) error = true;
      if (fs.kind == kFieldStatus && is48 && (value & 3) == 1) error = true;
      if (fs.kind == kFieldStatus && inFrame && (value & 0x30) == 0x20 && (value & 1)) error = true;
      if (f.cutOff && fs.msb >= f.leadingEdges) error = true;
      if (error) code |= kSafeSpiError;
      if (dataLine) {
        const int index = bits - 1 - fs.msb;
        if (index < 0 || index >= 48 || edges[index] == 0) continue;
        QueueItemAfter(edges[index], code);
      } else {
        QueueItem(t0, code);
      }
    }
  };
  if (bothDirections_) fields(!dataMiso_);
  fields(dataMiso_);

  previousTarget_ = uint32_t(is48 ? Bits(mosi, 47, 38) : inFrame ? Bits(mosi, 31, 27) : Bits(mosi, 31, 22));
  previousRequest_ = true;
  QueueItemAfter(f.end, kSafeSpiEnd);
  CommitItems(waitingAnswer_ >= 0 ? size_t(waitingAnswer_) : queueCodes_.size());
}

int cZqSafeSPIAnalysis::FormatItem(const PluginConfig* cfg, const int32_t* list, char* buffer, int size,
                                   int* colour) {
  *colour = 15;
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (!list || list[0] <= 0) return 0;
  const uint32_t code = uint32_t(list[1]);
  SafeSpiSettings s(const_cast<PluginConfig*>(cfg));
  const bool bare = (cfg->flags & (1u << 10)) != 0;
  const int kind = SafeSpiFieldKind(code);
  if (code == kSafeSpiEnd) return 0;
  if (code == kSafeSpiUnknown) {
    *colour = 7;
    std::snprintf(buffer, size_t(size), "?");
    return 1;
  }
  // A failed run leaves a single item of code 0: nothing to show.
  if (code == 0) return 0;
  const bool is48 = (code & kSafeSpi48Bit) != 0, inFrame = (code & kSafeSpiInFrame) != 0;
  const bool error = (code & kSafeSpiError) != 0;
  const int address = s.Colour(0), control = s.Colour(1), data = s.Colour(2), status = s.Colour(3);
  if (kind == 0) {
    if (SafeSpiInfoKind(code) != kInfoHeader) return 0;
    std::snprintf(buffer, size_t(size), "%s%s", is48 ? "48" : "32", inFrame ? "if" : "oof");
    *colour = error ? 14 : control;
    return 1;
  }
  const uint32_t value = code & 0xFFFFFF;
  auto formatted = [&](int width, bool group) {
    char text[64];
    const int radix = cfg->displayFormat;
    FormatValueText(cfg->flags, value & (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1), radix, width, text,
                    sizeof text, AsciiNames());
    std::string v = text;
    if (group && (radix == 0 || radix < 0 || radix > 4)) v = GroupHexPairs(v);
    return v;
  };
  auto put = [&](const char* name, const std::string& v, int c) {
    if (bare)
      std::snprintf(buffer, size_t(size), "%s", v.c_str());
    else
      std::snprintf(buffer, size_t(size), "%s:%s", name, v.c_str());
    *colour = c;
    return 1;
  };
  const std::string bit = (value & 1) ? "1" : "0";
  const int width = SafeSpiFieldWidth(kind, is48, inFrame);
  switch (kind) {
    case kFieldTA:
      return put("TA", formatted(width, false), address);
    case kFieldSA:
      return put("SA", formatted(width, false), address);
    case kFieldRW:
      return put("RW", (value & 1) ? "Write" : "Read", control);
    case kFieldCAP:
      return put("CAP", bit, control);
    case kFieldFrTyp:
      return put("FrTyp", bit, control);
    case kFieldD:
      return put("D", (value & 1) ? "Sensor" : "Other", control);
    case kFieldStatus: {
      const uint32_t marker = value & 0x30;
      if (marker == 0x30) {
        static const char* const kStates[4] = {"Valid", "Error", "Free", "Init"};
        return put("S", kStates[value & 3], error ? 14 : status);
      }
      return put(marker == 0x20 ? "S0" : "S1", bit, error ? 14 : status);
    }
    case kFieldIDS:
      return put("IDS", bit, status);
    case kFieldCE:
      return put("CE", bit, error ? 14 : status);
    case kFieldDCnt:
      return put("DCnt", formatted(width, false), status);
    case kFieldDATAI:
      return put("DATAI", formatted(width, true), data);
    case kFieldDATAO:
      return put("DATAO", formatted(width, true), data);
    case kFieldCRC:
      return put("CRC", formatted(width, false), error ? 14 : 11);
    case kFieldFree:
      std::snprintf(buffer, size_t(size), "%s", bare ? "*" : "Free");
      *colour = error ? 14 : 7;
      return 1;
    case kFieldHiZ:
      std::snprintf(buffer, size_t(size), "Hi-Z");
      *colour = 7;
      return 1;
    default:
      std::snprintf(buffer, size_t(size), "?%X", kind);
      *colour = 7;
      return 1;
  }
}
