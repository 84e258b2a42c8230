// A test decoder with every entry point. It reports one item per change of
// its first mapped channel (value: the sample's first byte), and its first
// settings word picks a behaviour the host tests need:
//   0 decode, 1 throw std::runtime_error, 2 throw an int,
//   3 decode after waiting settings[0].second ms (stopping early on abort),
//   4 40 items at sample 10 and one at sample 20 (DataConv grouping),
//   5 item values 7 ("IDLE") and 0xDEAD (conversion fails),
//   6 items at samples 1 and 2 whose texts are 63 and 64 characters long.
// pluginWord counts the Analysis calls; settings[12] reports what the host's
// messages said (label entries, picoseconds per sample); settings[13].first
// counts DeleteNotify calls; option bits 0x0BAD make the dialog refuse.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "DecoderPluginApi.h"
#include "PluginMsgInfo.h"
#include "cTrWave.h"

namespace {

std::vector<int32_t> Values;
std::vector<uint64_t> Positions;
const int32_t ColumnHints[] = {80, 0};

void add(uint64_t position, int32_t value) {
  Positions.push_back(position);
  Values.push_back(value);
}

void write(_PLUGINCFG* cfg, const char* text) {
  if (cfg->writeOutput) cfg->writeOutput(text, int32_t(std::strlen(text)));
}

void decodeChanges(_PLUGINCFG* cfg) {
  cTrWave wave;
  wave.SetTimeRange(cfg, cfg->firstSample, cfg->rangePoints[kRangeLastSample], 0, 0);
  wave.ClearChannels();
  wave.AddChannel(cfg->channelMap[0].first);
  uint8_t sample[16];
  if (!wave.GetSampleAt(wave.StartTime(), sample) && wave.Position() == -1) return;
  int64_t t = 0;
  while (wave.NextTransition(&t, sample)) {
    if (*cfg->abortFlag) return;
    add(uint64_t(t), sample[0]);
  }
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  std::memset(info, 0, sizeof *info);
  info->size = kPluginInfoRecordSize;
  info->version = kPluginInterfaceVersion;
  info->flags = PLUGIN_INFO_WRITE_OUTPUT;
  info->channelCount = 2;
  info->decoderId = -1;
  std::snprintf(info->name, sizeof info->name, "TestFull");
  info->columnWidthHints = ColumnHints;
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetDisplayName(char* text) {
  std::snprintf(text, 32, "Test Full Decoder");
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(PluginQuickSetInfo* info) {
  const bool tagged = info->channelCount == kPluginQuickSetRequestTag;
  info->channelCount = 3;
  info->thresholdMv = 1200;
  info->sampleRate = 50000000;
  if (tagged) {
    info->entryCount = 1;
    std::snprintf(info->entries, 8, "Fast");
  }
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  cfg->dialogResult = cfg->optionBits == 0x0BAD ? 2 : 1;
  cfg->settings[15].second = 7;
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  ++cfg->pluginWord;
  *cfg->abortFlag = 0;
  Values.clear();
  Positions.clear();
  PluginLabelEntry* labels = nullptr;
  if (GetMsgInfo(kMsgLabelTable, &labels) && labels) {
    int n = 0;
    while (n < kPluginLabelEntryCount && labels[n].kind != kLabelEntryEnd) ++n;
    cfg->settings[12].first = n;
  }
  PluginTimeInfo time;
  std::memset(&time, 0, sizeof time);
  time.size = 88;
  if (GetMsgInfo(kMsgTimeInfo, &time)) cfg->settings[12].second = int32_t(time.psPerSample);

  switch (cfg->settings[0].first) {
    case 1:
      throw std::runtime_error("bad frame");
    case 2:
      throw 42;
    case 3:
      for (int ms = 0; ms < cfg->settings[0].second && !*cfg->abortFlag; ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      decodeChanges(cfg);
      break;
    case 4:
      for (int i = 0; i < 40; ++i) add(10, i);
      add(20, 99);
      break;
    case 6:
      add(1, 1063);
      add(2, 1064);
      break;
    case 5:
      add(1, 7);
      add(2, int32_t(0xDEAD));
      add(3, 1);
      break;
    default:
      decodeChanges(cfg);
      break;
  }
  char line[64];
  write(cfg, "Time,Value\n");
  for (size_t i = 0; i < Values.size(); ++i) {
    std::snprintf(line, sizeof line, "%llu,%d\n", static_cast<unsigned long long>(Positions[i]), Values[i]);
    write(cfg, line);
  }
  if (cfg->writeOutput) cfg->writeOutput(nullptr, 0);
  cfg->resultValues = Values.data();
  cfg->resultPositions = Positions.data();
  cfg->progress = 1000;
  return int32_t(Values.size());
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  cfg->textColour = 0x0000FF;
  cfg->backColour = 0x00FF00;
  cfg->coloursGiven = 24;
  if (cfg->flags & PLUGIN_FLAG_VALUE_IS_LIST) {
    const int32_t* list = reinterpret_cast<const int32_t*>(uintptr_t(value));
    int n = std::snprintf(text, size_t(size), "L%d:", list[0]);
    for (int i = 1; i <= list[0] && n < size; ++i)
      n += std::snprintf(text + n, size_t(size - n), "%d,", list[i]);
    return 1;
  }
  if (uint32_t(value) == 0xDEAD) return 0;
  if (value >= 1000 && value < 1100) {
    const int length = int(value) - 1000;
    std::memset(text, 'x', size_t(length));
    text[length] = 0;
    return 1;
  }
  if (value == 7) {
    std::snprintf(text, size_t(size), "idle bus");
    return 1;
  }
  std::snprintf(text, size_t(size), "V%u", unsigned(value));
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (index < 0 || index > 1) return 0;
  std::snprintf(text, size_t(size), "%d %s", cfg->channelMap[index].first, index == 0 ? "CLK" : "DAT");
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DrawItQ(_PLUGINCFG*, PluginDrawList*, const int32_t*, int64_t, int64_t, int32_t) {
  return 0;
}

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG* cfg) {
  ++cfg->settings[13].first;
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t SearchPattern(void) { return 0; }

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  std::memset(cfg->settings, 0, sizeof cfg->settings);
  for (int i = 0; i < 128; ++i) cfg->channelMap[i] = {-1, -1};
  cfg->channelMap[0] = {0, -1};
  cfg->channelMap[1] = {1, -1};
  cfg->channelsInUse = 2;
  cfg->settings[15].first = 42;
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG*, char* text, int32_t size) {
  std::snprintf(text, size_t(size), "Clock,Value");
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t InitProc(_PLUGINCFG*, PluginCallbackTable*) { return 1; }
ZQ_PLUGIN_EXPORT PluginBool DecodeProc(_PLUGINCFG*, PluginCallbackTable*) { return 1; }
ZQ_PLUGIN_EXPORT PluginBool ReportProc(_PLUGINCFG*, PluginCallbackTable*) { return 1; }

}  // extern "C"
