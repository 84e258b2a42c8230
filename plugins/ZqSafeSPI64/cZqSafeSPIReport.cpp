// The SafeSPI report (summary rows, then one row group per frame) and the
// bus timing check whose worst cases the report lists.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "CColorPicker.h"
#include "SafeSpiSettings.h"
#include "ValueText.h"
#include "cRptWriter.h"
#include "cTrWave.h"
#include "cZqSafeSPIAnalysis.h"

namespace {

struct TimingLimit {
  const char* id;
  const char* name;
  uint64_t limitPs;
  bool max;
};

const TimingLimit kLimits[15] = {
    {"REQM_040", "SCK disable lead", 10000, false},  {"REQM_041", "SCK enable lead", 40000, false},
    {"REQM_043", "SCK high", 37000, false},          {"REQM_044", "SCK low", 37000, false},
    {"REQM_045", "SCK enable lag", 20000, false},    {"REQM_046", "SCK disable lag", 10000, false},
    {"REQM_048", "transfer delay", 200000, false},   {"REQM_151", "MOSI valid", 10000, true},
    {"REQS_050", "MOSI setup", 10000, false},        {"REQS_051", "MOSI hold", 20000, false},
    {"REQM_152", "MISO setup", 5000, false},         {"REQM_053", "MISO hold", 5000, false},
    {"REQS_031", "MISO valid from CS", 40000, true}, {"REQS_032", "MISO valid from SCK", 32000, true},
    {"REQS_035", "MISO disable lag", 50000, true},
};

const char* const kSlaveAddressNames[5] = {"", "Sel2SlaveByAdrPin", "Sel2SlaveByAdrNVM", "Sel4SlaveByAdrPin",
                                           "Sel4SlaveByAdrNVM"};

bool Bit(const uint8_t* sample, int channel) { return cTrWave::ChannelBit(sample, channel); }

std::string Suffix(int radix) {
  static const char* const kSuffixes[5] = {"(h)", "(d)", "(o)", "(b)", "(a)"};
  return radix >= 0 && radix <= 4 ? kSuffixes[radix] : "(h)";
}

void Append(std::string& text, const std::string& part) {
  if (text.size() + part.size() + 3 > 255) return;
  if (!text.empty()) text += " / ";
  text += part;
}

// The cells of one shown line of a frame.
struct Direction {
  bool miso = false;
  std::string cell[12];
  int colour[12] = {};
  bool written[12] = {};
  std::string information, error, flags;
  int s0 = -1, s1 = -1;
  bool crcSeen = false, crcValid = false, mosiValid = false;
};

}  // namespace

void cZqSafeSPIAnalysis::MakeReport(PluginConfig* cfg) {
  cfg_ = cfg;
  const int64_t count = items_.Count();
  if (!live_ && count <= 0) return;
  CloseReportHandle(reportHandle_);
  reportHandle_ = nullptr;
  if (!OpenReport(int32_t(std::min<int64_t>(count, std::numeric_limits<int32_t>::max() - 64)), 0)) return;
  BuildReport();
  reportHandle_ = CloseReport();
}

void cZqSafeSPIAnalysis::BuildReport() {
  SafeSpiSettings s(cfg_);
  const bool both = s.BothDirections(), dataMiso = s.DataLineMiso();
  const std::string suffix = Suffix(cfg_->displayFormat);
  std::vector<std::string> names;
  if (both)
    names = {"Frame",         "Dir",          "Addr" + suffix,  "RW",    "D",          "Status", "Flags",
             "Data" + suffix, "CRC" + suffix, "Pairs" + suffix, "Error", "Information"};
  else if (dataMiso)
    names = {"Frame",        "SA" + suffix,      "D",     "Status",     "Flags", "DATAO" + suffix,
             "CRC" + suffix, "Answers" + suffix, "Error", "Information"};
  else
    names = {"Frame",        "TA" + suffix,     "RW",    "CAP",        "FrTyp", "DATAI" + suffix,
             "CRC" + suffix, "Answer" + suffix, "Error", "Information"};
  const int columns = int(names.size());
  const int cFrame = 0, cDir = both ? 1 : -1, cAddr = both ? 2 : 1;
  const int cRW = both ? 3 : dataMiso ? -1 : 2;
  const int cD = both ? 4 : dataMiso ? 2 : -1;
  const int cStatus = both ? 5 : dataMiso ? 3 : -1;
  const int cFlags = both ? 6 : dataMiso ? 4 : -1;
  const int cCap = both || dataMiso ? -1 : 3, cFrTyp = both || dataMiso ? -1 : 4;
  const int cData = both ? 7 : 5, cCrc = both ? 8 : 6, cAnswer = both ? 9 : 7;
  const int cError = columns - 2, cInfo = columns - 1;
  for (int k = 0; k < columns; ++k) SetReportColumnTitle(k, names[size_t(k)].c_str());
  for (int k = 0; k < 5; ++k) {
    const int index = s.Colour(k);
    SetReportColor(k, int32_t(CColorPicker::TextColor(index)), int32_t(CColorPicker::BackColor(index)));
  }
  SetReportColor(5, 0x000000, 0xFFFFFF);
  SetReportColor(6, 0xFFFFFF, 0x0000FF);
  SetReportColor(7, 0x000000, 0x00D000);
  WriteReportHeader();

  const int64_t known = items_.Count();
  const int64_t rate = cfg_->sampleRate;
  // The position of the summary rows: the first frame header.
  int64_t P = known > 0 ? times_.At(0) : 0;
  uint32_t firstHeader = 0;
  bool headerFound = false;
  uint32_t sckItem = 0;
  bool sckFound = false;
  for (int64_t i = 0; i < known; ++i) {
    const uint32_t c = items_.At(i);
    if (c >= 0xFFFFFFFEu || c == 0 || SafeSpiFieldKind(c) != 0) continue;
    if (!sckFound && SafeSpiInfoKind(c) == kInfoSckRate) {
      sckItem = c;
      sckFound = true;
    } else if (!headerFound && SafeSpiInfoKind(c) == kInfoHeader) {
      P = times_.At(i);
      firstHeader = c;
      headerFound = true;
    }
    // A live list has its rate item at the end.
    if (headerFound && sckFound) break;
  }
  auto summary = [&](const std::string& text, int column, int colour) {
    SetReportTime(P);
    for (int k = 0; k < columns; ++k) {
      SetReportCellColor(k, 5);
      SetReportCell(k, "");
    }
    SetReportCellColor(column, colour);
    SetReportCell(column, text.c_str());
    WriteReportRow();
  };
  {
    std::string text;
    if (sckFound && (sckItem & 0x3FFFF)) {
      char rateText[64];
      std::snprintf(rateText, sizeof rateText, "SCK: %.3f MHz", double(sckItem & 0x3FFFF) / 1000.0);
      text = rateText;
      if (sckItem & (1u << 19)) text += " / not steady (most common rate)";
      if (sckItem & (1u << 18)) text += " / pauses within frames";
      if (sckItem & kSafeSpiError) text += " / out of spec (0.095-10.5 MHz)";
    } else {
      text = "SCK: not detected";
    }
    summary(text, cInfo, (sckItem & kSafeSpiError) ? 6 : 4);
  }
  if (live_ && s.CheckTiming())
    summary(
        "Bus timing statistics are not available in Live mode: they are worst-case values over the whole "
        "capture, and a live capture has no end yet. Stop the capture and decode the saved file to get them.",
        cInfo, 4);
  if (s.CheckTiming() && !live_) {
    for (int n = 0; n < 15; ++n) {
      for (int64_t i = 0; i < known; ++i) {
        const uint32_t c = items_.At(i);
        if (c >= 0xFFFFFFFEu || SafeSpiFieldKind(c) != 0 || SafeSpiInfoKind(c) != kInfoTimingWorst ||
            int(c & 0x1F) != n)
          continue;
        if (i + 3 >= known) break;
        const uint32_t countItem = items_.At(i + 1);
        if (SafeSpiFieldKind(countItem) != 0 || SafeSpiInfoKind(countItem) != kInfoTimingCount) break;
        const uint32_t violations = (countItem >> 5) & 0x7FFF;
        if (violations == 0) break;
        const uint32_t low = items_.At(i + 2), high = items_.At(i + 3);
        std::string when;
        if (SafeSpiInfoKind(low) == kInfoTimingPosLow && SafeSpiInfoKind(high) == kInfoTimingPosHigh) {
          const int64_t position = int64_t(high & 0xFFFFF) << 20 | int64_t(low & 0xFFFFF);
          if (position != 0 && rate > 0) {
            const double seconds = double(position) / double(rate);
            char t[48];
            if (seconds < 1e-6)
              std::snprintf(t, sizeof t, " @ %.0f ns", seconds * 1e9);
            else if (seconds < 1e-3)
              std::snprintf(t, sizeof t, " @ %.2f us", seconds * 1e6);
            else
              std::snprintf(t, sizeof t, " @ %.3f ms", seconds * 1e3);
            when = t;
          }
        }
        char text[160];
        std::snprintf(text, sizeof text, "%s %s %u ns (%s %d) x%u%s", kLimits[n].id, kLimits[n].name,
                      (c >> 5) & 0x7FFF, kLimits[n].max ? "max" : "min", int(kLimits[n].limitPs / 1000),
                      violations, when.c_str());
        summary(text, cError, 6);
        break;
      }
    }
  }
  summary(std::string(dataMiso ? "MISO (Response)" : "MOSI (Command)") + (both ? " / both directions" : ""),
          cInfo, 4);
  {
    const int length = s.FrameLength(), mode = s.Mode();
    std::string kind;
    if (length != 0 && mode != 2) {
      kind = std::string(length == 2 ? "48" : "32") + (length != 2 && mode == 1 ? "if" : "oof");
    } else if (headerFound) {
      const bool is48 = length == 2 || (length == 0 && (firstHeader & kSafeSpi48Bit));
      const bool inFrame = mode == 1 || (mode == 2 && (firstHeader & kSafeSpiInFrame));
      kind = std::string(is48 ? "48" : "32") + (inFrame ? "if" : "oof") + " (Auto)";
    } else {
      kind = "Auto (none decoded)";
    }
    kind += s.FixedFrame() ? " / FixedSensorFrame" : " / FlexFrame";
    if (s.SlaveAddress() != 0) kind += std::string(" / ") + kSlaveAddressNames[s.SlaveAddress()];
    summary(kind, cInfo, 4);
  }
  {
    std::string options;
    if (!s.VerifyCrc()) Append(options, "CRC check OFF");
    if (s.CsActiveHigh()) Append(options, "CS active high");
    if (s.Cpol()) Append(options, "CPOL=1");
    if (s.DecodeFrTyp()) Append(options, "FrTyp decoded");
    if (s.ZeroMisoNoResponse()) Append(options, "Hi-Z = no response");
    if (!options.empty()) summary(options, cInfo, 4);
  }

  // Frame groups.
  std::vector<Direction> records;
  bool group = false, groupInFrame = false;
  int64_t groupPosition = 0;
  auto cell = [&](Direction& d, int column, const std::string& text, int colour) {
    if (column < 0 || column >= 12) return;
    d.cell[column] = text.substr(0, 63);
    d.colour[column] = colour;
    d.written[column] = true;
  };
  auto writeRecord = [&](const Direction& d) {
    const std::vector<std::string> errors = SplitReportParts(d.error, 8),
                                   infos = SplitReportParts(d.information, 8);
    const size_t rows = std::max<size_t>(1, std::max(errors.size(), infos.size()));
    for (size_t r = 0; r < rows; ++r) {
      SetReportTime(groupPosition);
      for (int k = 0; k < columns; ++k) {
        SetReportCellColor(k, 5);
        SetReportCell(k, "");
      }
      if (r == 0)
        for (int k = 0; k < columns; ++k)
          if (d.written[k]) {
            SetReportCellColor(k, d.colour[k]);
            SetReportCell(k, d.cell[k].c_str());
          }
      if (r < errors.size()) {
        SetReportCellColor(cError, 6);
        SetReportCell(cError, errors[r].c_str());
      }
      if (r < infos.size()) {
        SetReportCellColor(cInfo, 4);
        SetReportCell(cInfo, infos[r].c_str());
      }
      WriteReportRow();
    }
  };
  auto recordOf = [&](bool miso) -> Direction* {
    for (Direction& d : records)
      if (d.miso == miso) return &d;
    return nullptr;
  };
  auto finishRecord = [&](Direction& d) {
    if (groupInFrame && d.s0 >= 0) {
      cell(d, cStatus, d.s0 == 1 ? "Error" : "Valid", 3);
      if (d.s0 == 1) Append(d.error, "Sensor error state");
    } else if (d.s0 >= 0 && d.s1 >= 0) {
      static const char* const kStates[4] = {"Valid", "Error", "Free", "Init"};
      const int state = 2 * d.s1 + d.s0;
      cell(d, cStatus, kStates[state], 3);
      if (state == 1) Append(d.error, "Sensor error state");
      if (state == 3) Append(d.information, "Init - not a fault");
    }
    if (d.miso && groupInFrame && d.crcSeen && !d.crcValid && !d.mosiValid)
      Append(d.information, "MOSI CRC bad - may be INFO_139");
    if (!d.flags.empty()) cell(d, cFlags, d.flags, 3);
  };

  const int64_t last = live_ ? std::numeric_limits<int64_t>::max() : known;
  for (int64_t i = 0; i < last; ++i) {
    const int64_t position = times_.At(i);
    if (Abort()) break;
    if (live_ && i >= items_.Count() && Abort()) break;
    const uint32_t c = items_.At(i);
    if (c == kSafeSpiEnd) {
      if (!group) continue;
      for (Direction& d : records) {
        finishRecord(d);
        writeRecord(d);
      }
      group = false;
      continue;
    }
    if (c == kSafeSpiUnknown || c == 0) continue;
    const int kind = SafeSpiFieldKind(c);
    if (kind == 0) {
      const int info = SafeSpiInfoKind(c);
      if (info == kInfoHeader) {
        group = true;
        groupPosition = position;
        groupInFrame = (c & kSafeSpiInFrame) != 0;
        records.clear();
        records.push_back(Direction());
        records.back().miso = dataMiso;
        if (both) {
          records.push_back(Direction());
          records.back().miso = !dataMiso;
        }
        const uint32_t count = (c >> 8) & 0xFF;
        for (Direction& d : records) {
          if (both) cell(d, cDir, d.miso ? "MISO" : "MOSI", 1);
          if (count != 0)
            cell(d, cFrame,
                 std::string((c & kSafeSpi48Bit) ? "48" : "32") + ((c & kSafeSpiInFrame) ? "if" : "oof"), 1);
          if (c & 1) Append(d.error, "SCK count " + std::to_string(count) + " (not 32/48)");
          if (c & 2) Append(d.error, "Incomplete frame");
          if (d.miso && (c & 0x40)) Append(d.information, "No request pending");
          if (c & 0x20) {
            Append(d.error, "No response");
            Append(d.information, "Assumed Hi-Z");
          }
        }
      } else if (!group) {
        continue;
      } else if (info == kInfoPreviousRequest) {
        if (Direction* d = recordOf(true)) cell(*d, cAnswer, FormatValue(c & 0x3FF, 10), 0);
      } else if (info == kInfoMosiCheck) {
        for (Direction& d : records) d.mosiValid = (c & 1) != 0;
      } else if (info == kInfoAnswer) {
        Direction* d = recordOf(false);
        if (d && (c & (1u << 10))) {
          cell(*d, cAnswer, FormatValue(c & 0x3FF, 10), 0);
        } else if (d && (c & (1u << 11))) {
          cell(*d, cAnswer, "-", 6);
          Append(d->error, "No response");
        }
      }
      continue;
    }
    if (!group) continue;
    Direction* d = recordOf((c & kSafeSpiMiso) != 0);
    if (!d) continue;
    const bool is48 = (c & kSafeSpi48Bit) != 0, inFrame = (c & kSafeSpiInFrame) != 0;
    const uint32_t value = c & 0xFFFFFF;
    const std::string bit = (value & 1) ? "1" : "0";
    const std::string formatted = FormatValue(value, SafeSpiFieldWidth(kind, is48, inFrame));
    switch (kind) {
      case kFieldTA:
      case kFieldSA:
        cell(*d, cAddr, formatted, 0);
        break;
      case kFieldRW:
        cell(*d, cRW, (value & 1) ? "Write" : "Read", 1);
        break;
      case kFieldD:
        cell(*d, cD, (value & 1) ? "Sensor" : "Other", 1);
        break;
      case kFieldCAP:
      case kFieldFrTyp: {
        const int col = kind == kFieldCAP ? cCap : cFrTyp;
        if (col >= 0)
          cell(*d, col, bit, 1);
        else
          Append(d->flags, std::string(kind == kFieldCAP ? "CAP=" : "FrTyp=") + bit);
        if (kind == kFieldFrTyp && s.DecodeFrTyp())
          Append(d->information, (value & 1) ? "Next frame 48-bit" : "Next frame 32-bit");
        break;
      }
      case kFieldStatus:
        if ((value & 0x30) == 0x30) {
          d->s1 = int((value >> 1) & 1);
          d->s0 = int(value & 1);
        } else if ((value & 0x30) == 0x20) {
          d->s0 = int(value & 1);
        } else {
          d->s1 = int(value & 1);
        }
        break;
      case kFieldIDS:
        Append(d->flags, "IDS=" + bit);
        if (value & 1) Append(d->information, "IDS set");
        break;
      case kFieldCE:
        Append(d->flags, "CE=" + bit);
        if (value & 1) Append(d->error, "CE=1 (previous frame)");
        break;
      case kFieldDCnt: {
        char t[16];
        std::snprintf(t, sizeof t, "DCnt=%X", value & 0xF);
        Append(d->flags, t);
        break;
      }
      case kFieldDATAI:
      case kFieldDATAO: {
        const int radix = cfg_->displayFormat;
        cell(*d, cData, radix == 0 || radix < 0 || radix > 4 ? GroupHexPairs(formatted) : formatted, 2);
        break;
      }
      case kFieldCRC:
        cell(*d, cCrc, formatted, (c & kSafeSpiError) ? 6 : 7);
        d->crcSeen = true;
        d->crcValid = !(c & kSafeSpiError);
        if (c & kSafeSpiError) Append(d->error, "CRC error");
        break;
      default:
        break;
    }
  }
  if (group) {
    for (Direction& d : records) {
      Append(d.error, "Incomplete frame");
      if (!d.flags.empty()) cell(d, cFlags, d.flags, 3);
      writeRecord(d);
    }
  }
}

std::string cZqSafeSPIAnalysis::FormatValue(uint32_t value, int width) const {
  char text[64];
  FormatValueText(cfg_->flags, value & (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1), cfg_->displayFormat,
                  width, text, sizeof text, AsciiNames());
  return text;
}

void cZqSafeSPIAnalysis::RecordTiming(int index, int64_t samples, int64_t position) {
  if (index < 0 || index > 14 || samples < 0 || samplePs_ <= 0) return;
  const uint64_t value = uint64_t(double(samples) * samplePs_ + 0.5);
  SafeSpiTimingStat& t = timing_[index];
  const bool worse = kLimits[index].max ? value > t.worstPs : value < t.worstPs;
  if (t.measurements == 0 || worse) {
    t.worstPs = value;
    t.worstPosition = position;
  }
  ++t.measurements;
  if (3 * samplePs_ <= double(kLimits[index].limitPs) &&
      (kLimits[index].max ? value > kLimits[index].limitPs : value < kLimits[index].limitPs))
    ++t.violations;
}

void cZqSafeSPIAnalysis::MeasureBusTiming() {
  for (SafeSpiTimingStat& t : timing_) t = SafeSpiTimingStat();
  const int64_t rate = cfg_->sampleRate;
  if (rate <= 0) return;
  samplePs_ = 1e12 / double(rate);
  // Sampling on the trailing edge when the first frame is in-frame.
  bool trailingSamples = false;
  for (int64_t i = 0; i < items_.Count(); ++i) {
    const uint32_t c = items_.At(i);
    if (c < 0xFFFFFFFEu && c != 0 && SafeSpiFieldKind(c) == 0 && SafeSpiInfoKind(c) == kInfoHeader) {
      trailingSamples = (c & kSafeSpiInFrame) != 0;
      break;
    }
  }
  if (!OpenWave(rangeStart_, rangeEnd_)) return;
  uint8_t sample[16] = {};
  int64_t t = rangeStart_;
  if (ReadSample(&t, sample)) {
    bool cs = Asserted(sample), sckActive = Bit(sample, sckChannel_) != cpol_;
    bool mosi = Bit(sample, mosiChannel_), miso = Bit(sample, misoChannel_);
    int64_t lastSck = -1, lastSckInside = -1, release = -1, assertion = -1, lastSampling = -1,
            lastDriving = -1;
    int64_t lastMosi = -1, lastMiso = -1, pendingMosi = -1, pendingMosiAt = 0, pendingMiso = -1,
            pendingMisoAt = 0;
    bool waitSckAfterAssert = false, waitSckAfterRelease = false, waitMiso = false, misoHighAtRelease = false;
    while (NextTransition(&t, sample)) {
      if (Abort()) break;
      const bool csNow = Asserted(sample), activeNow = Bit(sample, sckChannel_) != cpol_;
      const bool mosiNow = Bit(sample, mosiChannel_), misoNow = Bit(sample, misoChannel_);
      const bool inside = cs && csNow;
      if (!cs && csNow) {
        if (lastSck >= 0) RecordTiming(0, t - lastSck, t);
        if (release >= 0) RecordTiming(6, t - release, t);
        misoHighAtRelease = false;
        waitSckAfterAssert = waitMiso = true;
        assertion = t;
      } else if (cs && !csNow) {
        if (lastSck >= 0) RecordTiming(4, t - lastSck, t);
        misoHighAtRelease = miso;
        waitSckAfterRelease = true;
        release = t;
      }
      if (cs != csNow) lastSampling = lastDriving = lastMosi = lastMiso = pendingMosi = pendingMiso = -1;
      if (activeNow != sckActive) {
        if (!inside) {
          lastSck = lastSckInside = t;
          if (waitSckAfterRelease && release >= 0) {
            RecordTiming(5, t - release, t);
            waitSckAfterRelease = false;
          }
        } else {
          if (lastSckInside >= 0) RecordTiming(sckActive ? 2 : 3, t - lastSckInside, t);
          if (waitSckAfterAssert && assertion >= 0) {
            RecordTiming(1, t - assertion, t);
            waitSckAfterAssert = false;
          }
          lastSck = lastSckInside = t;
          const bool leading = activeNow;
          const bool sampling = trailingSamples ? !leading : leading;
          if (sampling) {
            if (lastMosi >= 0) RecordTiming(8, t - lastMosi, t);
            if (lastMiso >= 0) RecordTiming(10, t - lastMiso, t);
            if (pendingMosi >= 0) RecordTiming(7, pendingMosi, pendingMosiAt);
            if (pendingMiso >= 0) RecordTiming(13, pendingMiso, pendingMisoAt);
            pendingMosi = pendingMiso = -1;
            waitMiso = false;
            lastSampling = t;
          } else {
            lastDriving = t;
          }
        }
      }
      if (mosiNow != mosi && inside) {
        if (lastSampling >= 0 && lastSampling > lastMosi) RecordTiming(9, t - lastSampling, t);
        if (lastDriving >= 0 && lastDriving > lastMosi && lastDriving > lastSampling) {
          pendingMosi = t - lastDriving;
          pendingMosiAt = t;
        }
      }
      if (mosiNow != mosi) lastMosi = t;
      if (misoNow != miso) {
        if (!inside) {
          lastMiso = t;
          if (misoHighAtRelease && !misoNow && release >= 0) {
            RecordTiming(14, t - release, t);
            misoHighAtRelease = false;
          }
        } else {
          if (lastSampling >= 0 && lastSampling > lastMiso) RecordTiming(11, t - lastSampling, t);
          if (lastDriving >= 0 && lastDriving > lastMiso && lastDriving > lastSampling) {
            pendingMiso = t - lastDriving;
            pendingMisoAt = t;
          }
          lastMiso = t;
          if (waitMiso && assertion >= 0) {
            RecordTiming(12, t - assertion, t);
            waitMiso = false;
          }
        }
      }
      cs = csNow;
      sckActive = activeNow;
      mosi = mosiNow;
      miso = misoNow;
    }
  }
  CloseWave();
  for (int i = 0; i < 15; ++i) {
    const SafeSpiTimingStat& st = timing_[i];
    const uint64_t ns = st.measurements ? std::min<uint64_t>((st.worstPs + 500) / 1000, 32767) : 0;
    const uint64_t position = st.worstPosition < 0 ? 0 : uint64_t(st.worstPosition);
    const int64_t at = timingIndex_ + 4 * i;
    items_.SetAt(at, (5u << 20) | uint32_t(ns) << 5 | uint32_t(i));
    items_.SetAt(at + 1, (6u << 20) | uint32_t(std::min(st.violations, 32767)) << 5 | uint32_t(i));
    items_.SetAt(at + 2, (7u << 20) | uint32_t(position & 0xFFFFF));
    items_.SetAt(at + 3, (8u << 20) | uint32_t((position >> 20) & 0xFFFFF));
  }
}
