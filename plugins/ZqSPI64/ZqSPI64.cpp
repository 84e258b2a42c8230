// The entry points of the SPI decoder plug-in. The process-wide decoder
// serves Analysis and the label texts; each live call builds a decoder of
// its own on the host's lists.
#include <cstdio>
#include <cstring>
#include <string>

#include "CZqSpiApp.h"
#include "DecoderPluginApi.h"
#include "PluginInfo.h"
#include "SpiColumnWidths.h"
#include "SpiDecoder.h"
#include "SpiItemText.h"
#include "SpiSettings.h"

void ShowSpiSettingsDialog(_PLUGINCFG* cfg);

namespace {

std::string ColumnList(_PLUGINCFG* cfg) {
  spi::UpgradeSpiSettings(cfg);
  const int n = spi::WordsPerRow(cfg);
  std::string text = "Clock,Status(" + std::to_string(spi::AssemblyWordSize(cfg)) + " bits data),";
  for (int k = 0; k < n; ++k) text += "D" + std::to_string(k) + ",";
  if (spi::ReportWord(cfg) & spi::kRptHideAsciiInfo) {
    text.pop_back();
    return text;
  }
  return text + "ASCII(D0-D" + std::to_string(n - 1) + "),Information";
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  CZqSpiApp::Instance().Decoder(true);
  if (!info) return 0;
  FillPluginInfo(info, 0x400000DCu, 4, -1, "SPI", SpiColumnWidths());
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(PluginQuickSetInfo* info) {
  if (!info) return 0;
  info->channelCount = 4;
  info->thresholdMv = 1600;
  info->sampleRate = 0;
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (cfg) spi::WriteDefaults(cfg);
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (cfg) ShowSpiSettingsDialog(cfg);
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (!cfg || !text || size <= 0 || index < 0 || index > 3) return 0;
  const int type = spi::Type(cfg);
  std::snprintf(text, size_t(size), "%d %s", spi::Channel(cfg, index), spi::SignalName(type, index));
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  SpiDecoder* decoder = CZqSpiApp::Instance().Decoder(false);
  if (!cfg || !decoder) return 0;
  decoder->Data().Reset();
  decoder->Times().Reset();
  decoder->RunSpiDecode(cfg);
  const int64_t count = decoder->Times().Count();
  cfg->resultValues = reinterpret_cast<int32_t*>(decoder->Data().Data());
  cfg->resultPositions = reinterpret_cast<uint64_t*>(decoder->Times().Data());
  if (cfg->outputName[0] != 0) decoder->BuildReport(cfg);
  cfg->progress = 1000;
  // The host counts items in a 32-bit word.
  return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  return SpiItemText(cfg, value, text, size);
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size) {
  if (!cfg || !text || size <= 0) return 0;
  // The host's buffer holds 1024 characters; never more is written.
  const int32_t room = size < kPluginReportColumnBufferSize ? size : kPluginReportColumnBufferSize;
  std::snprintf(text, size_t(room), "%s", ColumnList(cfg).c_str());
  return 1;
}

ZQ_PLUGIN_EXPORT void ClearDataArray() {
  if (SpiDecoder* decoder = CZqSpiApp::Instance().Decoder(false)) decoder->ReleaseLists();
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
  SpiDecoder decoder;
  decoder.RouteLists(table);
  return decoder.RunSpiDecode(cfg) ? 1 : 0;
}

ZQ_PLUGIN_EXPORT PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  SpiDecoder decoder;
  decoder.RouteLists(table);
  decoder.BuildReport(cfg);
  return 1;
}

static int32_t DoNothing() { return 1; }

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return DoNothing(); }
ZQ_PLUGIN_EXPORT int32_t DrawIt() { return DoNothing(); }

}  // extern "C"
