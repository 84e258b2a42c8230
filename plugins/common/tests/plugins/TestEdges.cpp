// A second test decoder, for rows that decode side by side: one item per
// rising edge of its second mapped channel (value: the edge's number from
// 1), and a report line per item. Like TestFull it keeps its results in the
// library's globals, as real decoders keep their decoder object.
#include <cstdio>
#include <cstring>
#include <vector>

#include "DecoderPluginApi.h"
#include "cTrWave.h"

namespace {

std::vector<int32_t> Values;
std::vector<uint64_t> Positions;

void write(_PLUGINCFG* cfg, const char* text) {
  if (cfg->writeOutput) cfg->writeOutput(text, int32_t(std::strlen(text)));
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
  std::snprintf(info->name, sizeof info->name, "TestEdges");
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  std::memset(cfg->settings, 0, sizeof cfg->settings);
  for (int i = 0; i < 128; ++i) cfg->channelMap[i] = {-1, -1};
  cfg->channelMap[0] = {0, -1};
  cfg->channelMap[1] = {1, -1};
  cfg->channelsInUse = 2;
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  *cfg->abortFlag = 0;
  Values.clear();
  Positions.clear();
  cTrWave wave;
  wave.SetTimeRange(cfg, cfg->firstSample, cfg->rangePoints[kRangeLastSample], 0, 0);
  wave.ClearChannels();
  const int channel = cfg->channelMap[1].first;
  wave.AddChannel(channel);
  uint8_t sample[16];
  if (wave.GetSampleAt(wave.StartTime(), sample) || wave.Position() != -1) {
    int64_t t = 0;
    while (!*cfg->abortFlag && wave.NextTransition(&t, sample)) {
      if (cTrWave::ChannelBit(sample, channel)) {
        Positions.push_back(uint64_t(t));
        Values.push_back(int32_t(Values.size() + 1));
      }
    }
  }
  char line[64];
  write(cfg, "Time,Edge\n");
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

}  // extern "C"
