// The entry points of the I2C decoder plug-in. One decoder object serves
// Analysis, DataConv and ChannelName for the life of the library; the live
// procedures use a decoder of their own per call.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "DecoderPluginApi.h"
#include "I2cItemText.h"
#include "I2cSettings.h"
#include "PluginInfo.h"
#include "ZcI2C.h"

void ShowI2cSettingsDialog(_PLUGINCFG* cfg);

namespace {

std::unique_ptr<ZcI2C> SharedDecoder;
// Report column widths after the clock column, ended by 0.
int32_t ColumnWidths[24] = {90, 100, 40, 40, 40, 40, 40, 40, 40, 40, 100, 150, 0};

void FillColumnWidths(int dataColumns) {
  int k = 0;
  ColumnWidths[k++] = 90;
  ColumnWidths[k++] = 100;
  for (int i = 0; i < dataColumns; ++i) ColumnWidths[k++] = 40;
  ColumnWidths[k++] = dataColumns == 8 ? 100 : 150;
  ColumnWidths[k++] = 150;
  ColumnWidths[k] = 0;
}

void CopyText(const std::string& text, char* out, int32_t size) {
  if (!out || size <= 0) return;
  std::snprintf(out, size_t(size), "%s", text.c_str());
}

std::string ColumnList(const _PLUGINCFG* cfg) {
  if (cfg->optionBits & i2c::kOptTiming) return "Clock,Duration";
  const uint32_t address = i2c::AddressWord(cfg);
  std::string text = "Clock,Status,";
  if (address & i2c::kAddr8)
    text += "Address(8b)";
  else if (address & i2c::kAddr10)
    text += "Address(10b)";
  else
    text += "Address";
  for (int k = 0; k < i2c::DataColumns(cfg); ++k) text += ",D" + std::to_string(k);
  return text + ",ASCII,Information";
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  if (!SharedDecoder) SharedDecoder = std::make_unique<ZcI2C>();
  if (!info) return 0;
  FillPluginInfo(info, 0x400000DCu, 2, 2, "I2C", ColumnWidths);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (cfg) i2c::WriteDefaults(cfg);
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (cfg) ShowI2cSettingsDialog(cfg);
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  if (!SharedDecoder) SharedDecoder = std::make_unique<ZcI2C>();
  ZcI2C& decoder = *SharedDecoder;
  decoder.Times().Reset();
  decoder.Values().Reset();
  decoder.Decode(cfg, true);
  const int64_t count = decoder.Times().Count();
  cfg->resultValues = reinterpret_cast<int32_t*>(decoder.Values().Data());
  cfg->resultPositions = reinterpret_cast<uint64_t*>(decoder.Times().Data());
  if (count == 0) return 0;
  FillColumnWidths(i2c::DataColumns(cfg));
  if (cfg->outputName[0] != 0) decoder.BuildReport(cfg);
  // The host counts items in a 32-bit word.
  return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  std::string label;
  int colour = 0;
  const int result = i2c::ItemText(cfg, value, label, colour);
  if (colour < 0) return result;  // timing mode: nothing to show
  CopyText(label, text, size);
  cfg->textColour = CColorPicker::TextColor(colour);
  cfg->backColour = CColorPicker::BackColor(colour);
  cfg->coloursGiven = 24;
  return result;
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (!cfg || !text || size <= 0) return 0;
  const int channel = index == 0 ? i2c::SclChannel(cfg) : i2c::SdaChannel(cfg);
  std::snprintf(text, size_t(size), "%d %s", channel, index == 0 ? "CLK" : "DATA");
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size) {
  if (!cfg) return 0;
  CopyText(ColumnList(cfg), text, size);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t InitProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  (void)cfg;
  if (!table) return 0;
  table->listCreate(table->handle, 0, 8);
  table->listCreate(table->handle, 1, 4);
  table->listClear(table->handle, 0);
  table->listClear(table->handle, 1);
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool DecodeProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  ZcI2C decoder;
  decoder.RouteLists(table);
  const bool decoded = decoder.Decode(cfg, false);
  table->listCount(table->handle, 0);
  table->listCount(table->handle, 1);
  return decoded ? 1 : 0;
}

ZQ_PLUGIN_EXPORT PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  ZcI2C decoder;
  decoder.RouteLists(table);
  decoder.BuildReport(cfg);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(PluginQuickSetInfo* info) {
  if (!info) return 0;
  info->channelCount = 2;
  info->thresholdMv = 1600;
  info->sampleRate = 50000000;
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetDisplayName(char* text) {
  if (text) std::snprintf(text, 32, "I2C");
  return 1;
}

static int32_t DoNothing() { return 1; }

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return DoNothing(); }
ZQ_PLUGIN_EXPORT int32_t DrawIt() { return DoNothing(); }

}  // extern "C"
