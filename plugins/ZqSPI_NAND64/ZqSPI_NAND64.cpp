// The entry points of the SPI NAND decoder plug-in. One decoder object
// serves every bus decoded with the library; the plug-in decodes whole
// captures only (no live procedures, no drawing).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "DecoderPluginApi.h"
#include "PluginInfo.h"
#include "SpiNandAnalysis.h"
#include "SpiNandSettings.h"
#include "SpiNandValueText.h"

void ShowSpiNandSettingsDialog(_PLUGINCFG* cfg);

namespace {

std::unique_ptr<SpiNandAnalysis> SharedDecoder = std::make_unique<SpiNandAnalysis>();

const int32_t ColumnWidths[] = {220, 80, 80, 50, 50, 50, 50, 50, 50, 50, 50, 120, 250, 0};

const char* const ColumnNames[] = {"Op Code", "Address", "Dummy", "D0", "D1",    "D2",  "D3",
                                   "D4",      "D5",      "D6",    "D7", "ASCII", "Memo"};

const char* const LineNames[6] = {"CS#", "SCK", "SI/SO0", "SO/SO1", "WP/SO2", "Hold#/SO3"};

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  if (!SharedDecoder) SharedDecoder = std::make_unique<SpiNandAnalysis>();
  if (!info) return 0;
  FillPluginInfo(info, 0x400000DCu, 6, -1, "SPI NAND", ColumnWidths);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (cfg) spinand::WriteDefaults(cfg);
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (cfg) ShowSpiNandSettingsDialog(cfg);
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  if (!SharedDecoder) SharedDecoder = std::make_unique<SpiNandAnalysis>();
  SpiNandAnalysis& decoder = *SharedDecoder;
  decoder.Words().Reset();
  decoder.Times().Reset();
  if (!decoder.Decode(cfg)) return 0;
  const int64_t count = decoder.Times().Count();
  if (count == 0 || decoder.Words().Count() == 0) return 0;
  cfg->resultValues = reinterpret_cast<int32_t*>(decoder.Words().Data());
  cfg->resultPositions = reinterpret_cast<uint64_t*>(decoder.Times().Data());
  // Lists that could not be made readable (no temporary file) publish nothing.
  if (!cfg->resultValues || !cfg->resultPositions) return 0;
  if (cfg->outputName[0] != 0) decoder.BuildReport(cfg);
  cfg->progress = 1000;
  return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  std::string label;
  int colour = -1;
  const int result = spinand::ItemText(cfg, value, label, colour);
  if (text && size > 0) std::snprintf(text, size_t(size), "%s", label.c_str());
  cfg->textColour = CColorPicker::TextColor(colour);
  cfg->backColour = CColorPicker::BackColor(colour);
  cfg->coloursGiven = 24;
  return result;
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  (void)cfg;
  if (index >= 0 && index < 6 && text && size > 0) std::snprintf(text, size_t(size), "%s", LineNames[index]);
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size) {
  (void)cfg;
  if (!text || size <= 0) return 1;
  std::string list = "clock";
  for (const char* name : ColumnNames) {
    if (list.size() + 1 + std::strlen(name) >= size_t(size)) break;
    list += ",";
    list += name;
  }
  std::snprintf(text, size_t(size), "%s", list.c_str());
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(PluginQuickSetInfo* info) {
  if (!info) return 0;
  info->channelCount = 6;
  info->thresholdMv = 1600;
  info->sampleRate = 0;
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return 1; }

}  // extern "C"
