#include "ZcS_PSRAM.h"

#include <algorithm>
#include <cstring>

#include "PsramSettings.h"
#include "cRptWriter.h"
#include "cTrWave.h"

using namespace psram;

namespace {

bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }

int64_t RangePoint(const _PLUGINCFG* cfg, int index) {
  return index >= 0 && index < 7 ? cfg->rangePoints[index] : cfg->rangePoints[kRangeLastSample];
}

enum : uint32_t {
  kIdle = 0xF0000000u,
  kCommand = 0xE0000000u,
  kAddress1 = 0xD0000000u,
  kAddress2 = 0xC0000000u,
  kAddress3 = 0xB0000000u,
  kAddress4 = 0xA0000000u,
  kModeAddress = 0x70000000u,
  kLatency = 0x20000000u,
  kPlaceholder = 0x10000000u,
  kData8 = 0x90000000u,
  kData16 = 0x80000000u,
};

}  // namespace

ZcS_PSRAM::ZcS_PSRAM() = default;

ZcS_PSRAM::~ZcS_PSRAM() { CloseReportHandle(reportHandle_); }

bool ZcS_PSRAM::Decode(_PLUGINCFG* cfg, bool fromAnalysis) {
  (void)fromAnalysis;
  cfg_ = cfg;
  if (cfg->noData && cfg->noData(this) != 0) return false;
  times_.Reset();
  values_.Reset();
  const int startIndex = RangeStartIndex(cfg);
  const int endIndex = RangeEndIndex(cfg);
  start_ = startIndex == 0 ? 0 : RangePoint(cfg, startIndex);
  end_ = RangePoint(cfg, endIndex);
  if (start_ >= end_) std::swap(start_, end_);
  return DecodeBus();
}

bool ZcS_PSRAM::DecodeBus() {
  _PLUGINCFG* cfg = cfg_;
  const int width = 8 << (BusWidthIndex(cfg) & 1);
  const int edge = LatchEdge(cfg);
  const int64_t delay = DqsDelay(cfg);
  if (!ReadPsramParams(latencies_)) {
    WritePsramParamsDefault();
    ReadPsramParams(latencies_);
  }
  if (start_ == end_) return false;

  cTrWave reader;
  reader.SetTimeRange(cfg, start_, end_, 0, 0);
  reader.ClearChannels();
  const int watched = std::clamp(cfg->channelsInUse, 0, int(kLineCount));
  int channel[kLineCount];
  for (int j = 0; j < kLineCount; ++j) {
    channel[j] = Channel(cfg, j);
    if (j < watched) reader.AddChannel(channel[j]);
  }

  bool level[kLineCount] = {}, previous[kLineCount] = {}, rise[kLineCount] = {}, fall[kLineCount] = {};
  uint8_t sample[cTrWave::kSampleBytes] = {};
  Append(start_, kIdle);
  reader.GetSampleAt(start_, sample);
  for (int j = 0; j < watched; ++j) level[j] = cTrWave::ChannelBit(sample, channel[j]);
  std::copy(level, level + kLineCount, previous);

  auto byteFrom = [&](const bool* lines) {
    uint32_t value = 0;
    for (int bit = 7; bit >= 0; --bit) value = value << 1 | (lines[kD0 + bit] ? 1u : 0u);
    return value;
  };
  auto wordFrom = [&](const bool* lines) {
    uint32_t value = 0;
    for (int bit = width - 1; bit >= 0; --bit) value = value << 1 | (lines[kD0 + bit] ? 1u : 0u);
    return value;
  };

  int state = 0;
  int64_t latencyCount = 0, latencyLimit = 999;
  int dataCount = 0;
  bool marked = false;
  int64_t mark = 0;
  bool clockedData = false;
  int modeKind = 0;
  uint32_t commandByte = 0;
  // A DQS word is sampled delay samples after its strobe edge: from the
  // levels now when that is exactly now, else from those that held up to now.
  auto takeMark = [&](int64_t p, bool sixteen) {
    const bool* lines = p - mark == delay ? level : previous;
    if (sixteen)
      Append(mark + delay, kData16 | wordFrom(lines));
    else
      Append(mark + delay, kData8 | byteFrom(lines));
    ++dataCount;
    marked = false;
  };

  int64_t p = start_;
  while (reader.NextTransition(&p, sample)) {
    if (AbortRequested(cfg)) return false;
    const int64_t progress = (p - start_) * 500 / (end_ - start_);
    if (progress > cfg->progress && progress <= 1000) cfg->progress = int32_t(progress);
    for (int j = 0; j < watched; ++j) {
      previous[j] = level[j];
      level[j] = cTrWave::ChannelBit(sample, channel[j]);
      rise[j] = !previous[j] && level[j];
      fall[j] = previous[j] && !level[j];
    }
    if (level[kCs]) {
      if (rise[kCs]) {
        if (marked && p - mark >= delay) takeMark(p, false);
        Append(p, kIdle);
      }
      state = 0;
      latencyCount = 0;
      latencyLimit = 999;
      marked = false;
      dataCount = 0;
      continue;
    }
    const bool clkRise = rise[kClk];
    const bool edge2 = (edge == 0 && rise[kClk]) || (edge == 1 && fall[kClk]);
    if (state == 0) {
      if (!fall[kCs]) continue;
      Append(p, kIdle);
      state = 1;
    }
    switch (state) {
      case 1:
        if (!clkRise) break;
        commandByte = byteFrom(level);
        Append(p, kCommand | commandByte);
        clockedData = commandByte == 0x80 || commandByte == 0xA0 || commandByte == 0xC0;
        modeKind = (commandByte == 0x40 || commandByte == 0xC0) ? 1 : commandByte == 0xFF ? 2 : 0;
        latencyLimit = latencies_.Latency(int32_t(commandByte));
        latencyCount = 0;
        state = commandByte == 0xFF ? 0 : 2;
        break;
      case 2:
        if (!clkRise) break;
        Append(p, modeKind == 1 ? kPlaceholder : kAddress1 | byteFrom(level));
        state = 3;
        break;
      case 3:
        if (!edge2) break;
        Append(p, modeKind == 1 ? kPlaceholder : kAddress2 | byteFrom(level));
        state = 4;
        break;
      case 4:
        if (!clkRise) break;
        Append(p, modeKind == 1 ? kPlaceholder : kAddress3 | byteFrom(level));
        latencyCount = 1;
        state = 5;
        break;
      case 5:
        if (!edge2) break;
        Append(p, (modeKind == 1 ? kModeAddress : kAddress4) | byteFrom(level));
        state = commandByte == 0xC0 ? 7 : 6;
        break;
      case 6:
        if (clkRise) {
          ++latencyCount;
          if (latencyCount <= latencyLimit) Append(p, kLatency | uint32_t(latencyCount & 0x0FFFFFFF));
        }
        if (latencyCount >= latencyLimit + 1) {
          Append(p, kPlaceholder);
          dataCount = 0;
          if (clockedData)
            state = 7;
          else
            state = (width == 16 && !level[kDqs2]) ? 9 : 8;
        }
        break;
      case 7:
        if (clkRise || (edge == 1 && fall[kClk] && dataCount >= 1)) {
          Append(p, (width == 8 ? kData8 : kData16) | wordFrom(level));
          ++dataCount;
          if (commandByte == 0xC0) state = 0;
        }
        break;
      case 8:
      case 9: {
        const int strobe = state == 8 ? kDqs1 : kDqs2;
        const bool sixteen = state == 9;
        if (marked && p - mark >= delay && p - mark > 0) takeMark(p, sixteen);
        if (rise[strobe] || (edge == 1 && fall[strobe] && dataCount >= 1)) {
          mark = p;
          marked = true;
        }
        if (marked && delay == 0) takeMark(p, sixteen);
        break;
      }
      default:
        break;
    }
  }
  Append(end_, kIdle);
  return true;
}
