// The entry points of the serial PSRAM decoder plug-in. One decoder object
// serves every bus decoded with the library; it decodes whole captures only.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "DecoderPluginApi.h"
#include "PluginInfo.h"
#include "PsramItemText.h"
#include "PsramSettings.h"
#include "ZcS_PSRAM.h"

void ShowPsramSettingsDialog(_PLUGINCFG* cfg);

namespace {

std::unique_ptr<ZcS_PSRAM> SharedDecoder;
// Report column widths after the clock column, ended by 0; zero until the
// first decode finds items.
int32_t ColumnWidths[22] = {};

void FillColumnWidths() {
  int k = 0;
  ColumnWidths[k++] = 160;
  ColumnWidths[k++] = 80;
  ColumnWidths[k++] = 60;
  for (int i = 0; i < 16; ++i) ColumnWidths[k++] = 40;
  ColumnWidths[k++] = 150;
  ColumnWidths[k] = 0;
}

const char* LineName(int index, char* buffer, size_t size) {
  if (index == 0) return "CS";
  if (index == 1) return "CLK";
  if (index == 2) return "DQS1";
  if (index == 19) return "DQS2";
  std::snprintf(buffer, size, "D%d", index - 3);
  return buffer;
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  if (!SharedDecoder) SharedDecoder = std::make_unique<ZcS_PSRAM>();
  if (!info) return 0;
  FillPluginInfo(info, 0x400000DCu, 20, 20, "Serial PSRAM", ColumnWidths);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (cfg) psram::WriteDefaults(cfg);
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (cfg) ShowPsramSettingsDialog(cfg);
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  if (!SharedDecoder) SharedDecoder = std::make_unique<ZcS_PSRAM>();
  ZcS_PSRAM& decoder = *SharedDecoder;
  decoder.Times().Reset();
  decoder.Values().Reset();
  const bool decoded = decoder.Decode(cfg, true);
  const int64_t count = decoded ? decoder.Times().Count() - 1 : 0;
  cfg->resultValues = reinterpret_cast<int32_t*>(decoder.Values().Data());
  cfg->resultPositions = reinterpret_cast<uint64_t*>(decoder.Times().Data());
  // Lists that could not be made readable (no temporary file) publish nothing.
  if (count <= 0 || !cfg->resultValues || !cfg->resultPositions) return 0;
  FillColumnWidths();
  if (cfg->outputName[0] != 0) decoder.BuildReport(cfg);
  return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  cfg->coloursGiven = 24;
  uint32_t word = uint32_t(value);
  if (cfg->flags & PLUGIN_FLAG_VALUE_IS_LIST) {
    // Items at one time come as a list: the first one is labelled.
    const auto* list = reinterpret_cast<const int32_t*>(uintptr_t(value));
    if (!list || list[0] < 1) return 0;
    word = uint32_t(list[1]);
  }
  std::string label;
  int colour = -1;
  const int result = psram::ItemText(cfg, word, label, colour);
  if (text && size > 0) std::snprintf(text, size_t(size), "%s", label.c_str());
  if (colour < 0) {
    cfg->coloursGiven = 0;
  } else {
    cfg->textColour = CColorPicker::TextColor(colour);
    cfg->backColour = CColorPicker::BackColor(colour);
  }
  return result;
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (!cfg || !text || size <= 0 || index < 0 || index >= psram::kLineCount) return 1;
  char name[8];
  std::snprintf(text, size_t(size), "%d %s", psram::Channel(cfg, index), LineName(index, name, sizeof name));
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size) {
  (void)cfg;
  std::string list = "Clock,Command,Address,Latency";
  for (int k = 0; k < 16; ++k) list += ",D" + std::to_string(k);
  list += ",ASCII";
  // The host hands a buffer of its column-text size when it gives none.
  const int32_t limit = size > 0 ? size : kPluginReportColumnBufferSize;
  if (text) std::snprintf(text, size_t(limit), "%s", list.c_str());
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(PluginQuickSetInfo* info) {
  if (!info) return 0;
  info->channelCount = 10;
  info->thresholdMv = 1600;
  info->sampleRate = 2000000000;
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetDisplayName(char* text) {
  if (text) std::snprintf(text, 32, "Serial PSRAM");
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return 1; }

}  // extern "C"
