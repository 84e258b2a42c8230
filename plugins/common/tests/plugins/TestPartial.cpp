// A test decoder with only GetPluginInfo and Analysis: no display name (the
// registry shows its plug-in name), no dialog, no conversion, no defaults.
// It writes no report, so the host finds no report text after a decode.
#include <cstdio>
#include <cstring>

#include "DecoderPluginApi.h"

namespace {
int32_t Values[3] = {1, 2, 3};
uint64_t Positions[3] = {0, 1, 1};
}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  std::memset(info, 0, sizeof *info);
  info->size = kPluginInfoRecordSize;
  info->version = kPluginInterfaceVersion;
  info->channelCount = 1;
  info->decoderId = -1;
  std::snprintf(info->name, sizeof info->name, "TestPartial");
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  cfg->resultValues = Values;
  cfg->resultPositions = Positions;
  return 3;
}

}  // extern "C"
