#include "SpiSettings.h"

namespace spi {

namespace {

// Signal names by type, in SpiChannels order.
const char* const kSignals[4][4] = {{"CS", "SDI", "SDO", "SCK"},
                                    {"CS", "SDA", "SCK", nullptr},
                                    {"SDI", "SDO", "SCK", nullptr},
                                    {"SDA", "SCK", nullptr, nullptr}};
const int kSignalCount[4] = {4, 3, 3, 2};

int Find(int type, const char* name) {
  for (int i = 0; i < kSignalCount[type & 3]; ++i) {
    const char* s = kSignals[type & 3][i];
    if (s[0] == name[0] && s[1] == name[1] && s[2] == name[2]) return i;
  }
  return -1;
}

}  // namespace

int WordsPerRow(const _PLUGINCFG* cfg) {
  const uint32_t r = ReportWord(cfg);
  if (r & kRptRowWords) return int((r >> 10) & 0xF) + 1;
  return (r & kRptSixteenPerRow) ? 16 : 8;
}

int64_t GuardSamples(const _PLUGINCFG* cfg) {
  const uint32_t range = RangeWord(cfg);
  const double value = double((range >> 16) & 0x3FFF);
  const int unit = int(range >> 30);
  if (value == 0 || cfg->sampleRate <= 0) return 0;
  double scale = 1;
  for (int i = 0; i < unit; ++i) scale *= 1000;
  return int64_t(value * scale / (1e9 / double(cfg->sampleRate)));
}

void DecodeRange(const _PLUGINCFG* cfg, int64_t* begin, int64_t* end) {
  const uint32_t range = RangeWord(cfg);
  const uint32_t b = range & 0xF;
  const uint32_t e = (range >> 4) & 0xF;
  // Indexes beyond the cursors mean the buffer's own ends.
  *begin = (b == 0 || b > 6) ? 1 : cfg->rangePoints[b];
  *end = (e == 0 || e > 6) ? cfg->rangePoints[kRangeLastSample] : cfg->rangePoints[e];
}

const char* SignalName(int type, int signal) {
  if (signal < 0 || signal >= kSignalCount[type & 3]) return "";
  return kSignals[type & 3][signal];
}
int SignalCount(int type) { return kSignalCount[type & 3]; }
int SckSignal(int type) { return kSignalCount[type & 3] - 1; }
int CsSignal(int type) { return Find(type, "CS"); }
int SdiSignal(int type) { return Find(type, "SDI"); }
int SdoSignal(int type) { return Find(type, "SDO"); }
int SdaSignal(int type) { return Find(type, "SDA"); }

void WriteDefaults(_PLUGINCFG* cfg) {
  cfg->channelsInUse = 3;
  SetOptions(cfg, 0x0953);
  SetRangeWord(cfg, 0x5300);
  SetReportWord(cfg, 0x20064);
  SetPhaseLengths(cfg, 0x8008);
  const int32_t channels[4] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) SetChannel(cfg, i, channels[i]);
  cfg->dialogResult = 1;
}

void UpgradeSpiSettings(_PLUGINCFG* cfg) {
  if (Options(cfg) & kOptLayout) return;
  const int32_t ch[3] = {Channel(cfg, 0), Channel(cfg, 1), Channel(cfg, 2)};
  if (ch[0] == ch[1] && ch[1] == ch[2]) return;
  if (RangeWord(cfg) == ReportWord(cfg) && ReportWord(cfg) == PhaseLengths(cfg)) return;
  // The old layout kept SCK, CS, SDA in that order.
  SetChannel(cfg, 0, ch[1]);
  SetChannel(cfg, 1, ch[2]);
  SetChannel(cfg, 2, ch[0]);
  const uint32_t old = RangeWord(cfg);
  uint16_t options = uint16_t(Options(cfg) | 0x0151);
  if (!(old & (1u << 5))) options |= kOptCsActiveLow;
  SetOptions(cfg, options);
  SetReportWord(cfg, ((old & (1u << 4)) ? 12u : 4u) | kRptShowIdle);
  SetPhaseLengths(cfg, 0);
  SetRangeWord(cfg, ((old >> 8) & 0xFF) | (((old >> 12) & 0xFF) << 4) | 0x5300);
}

}  // namespace spi
