// The entry points of the Microwire decoder plug-in. One decoder serves
// Analysis for the life of the library; the live procedures build their own
// per call. DataConv, ChannelName and GetReportColumnStr read only the
// record they are given and constant tables.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "DecoderPluginApi.h"
#include "MicrowireLabel.h"
#include "MicrowireSettings.h"
#include "PluginInfo.h"
#include "ZcMicrowire.h"

void ShowMicrowireSettingsDialog(_PLUGINCFG* cfg);

namespace {

std::unique_ptr<ZcMicrowire> SharedDecoder;

// The library object: the shared decoder exists from load to unload.
struct CZqMicrowireApp {
  CZqMicrowireApp() { SharedDecoder = std::make_unique<ZcMicrowire>(); }
  ~CZqMicrowireApp() { SharedDecoder.reset(); }
};
CZqMicrowireApp TheApp;

constexpr int kWidthCount = 32;
int32_t ColumnWidths[kWidthCount] = {150, 100, 40, 40, 40, 40, 40,  40, 40, 40, 40, 40,
                                     40,  40,  40, 40, 40, 40, 130, 80, 80, 80, 80};
// After the time column: Command, Address, the data columns, ASCII,
// Information.
const int32_t kEightColumnWidths[kWidthCount] = {120, 80, 70, 70, 70, 70, 70, 70,  70,  70, 130,
                                                 130, 40, 40, 40, 40, 40, 40, 130, 200, 40, 40};
const int32_t kSixteenColumnWidths[kWidthCount] = {120, 80, 70, 70, 70, 70, 70, 70,  70,  70, 70,
                                                   70,  70, 70, 70, 70, 70, 70, 130, 130, 40, 40};

std::string ColumnList(const _PLUGINCFG* cfg) {
  const int d = microwire::SixteenColumns(cfg) ? 16 : 8;
  std::string text = "Clock,Command,Address";
  for (int k = 0; k < d; ++k) text += ",D" + std::to_string(k);
  text += ",ASCII (D0 - D" + std::to_string(d - 1) + "),Information";
  return text;
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  if (!SharedDecoder) SharedDecoder = std::make_unique<ZcMicrowire>();
  if (!info) return 0;
  FillPluginInfo(info, 0x4000009Cu, 4, 64, "MICROWIRE", ColumnWidths);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  microwire::WriteDefaults(cfg);
  cfg->dialogResult = 1;
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (cfg) ShowMicrowireSettingsDialog(cfg);
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (!cfg || !text || size <= 0 || index < 0 || index > 3) return 0;
  static const char* const kNames[4] = {"Chip Select", "CLK", "Data In", "Data Out"};
  std::snprintf(text, size_t(size), "%d %s", microwire::Channel(cfg, index), kNames[index]);
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size) {
  if (!cfg || !text || size <= 0) return 0;
  std::snprintf(text, size_t(size), "%s", ColumnList(cfg).c_str());
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  std::string label;
  bool written = false;
  int colour = 0;
  const int result = microwire::RowLabel(cfg, uint32_t(value), label, written, colour);
  if (written && text && size > 0) std::snprintf(text, size_t(size), "%s", label.c_str());
  if (result == 0) return 0;
  cfg->textColour = CColorPicker::TextColor(colour);
  cfg->backColour = CColorPicker::BackColor(colour);
  cfg->coloursGiven = 24;
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  if (!SharedDecoder) SharedDecoder = std::make_unique<ZcMicrowire>();
  ZcMicrowire& decoder = *SharedDecoder;
  decoder.Codes().Reset();
  decoder.Positions().Reset();
  if (decoder.Decode(cfg)) {
    decoder.Codes().Finish();
    decoder.Positions().Finish();
    cfg->resultValues = reinterpret_cast<int32_t*>(decoder.Codes().Data());
    cfg->resultPositions = reinterpret_cast<uint64_t*>(decoder.Positions().Data());
  }
  std::memcpy(ColumnWidths, microwire::SixteenColumns(cfg) ? kSixteenColumnWidths : kEightColumnWidths,
              sizeof ColumnWidths);
  const int64_t count = decoder.Positions().Count();
  if (count != 0 && cfg->outputName[0] != 0) decoder.WriteReport(cfg);
  return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

ZQ_PLUGIN_EXPORT int32_t InitProc(_PLUGINCFG*, PluginCallbackTable* table) {
  if (!table) return 0;
  table->listCreate(table->handle, 0, 8);
  table->listCreate(table->handle, 1, 4);
  table->listClear(table->handle, 0);
  table->listClear(table->handle, 1);
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool DecodeProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  ZcMicrowire decoder;
  decoder.RouteLists(table);
  return decoder.Decode(cfg) ? 1 : 0;
}

ZQ_PLUGIN_EXPORT PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  ZcMicrowire decoder;
  decoder.RouteLists(table);
  decoder.WriteReport(cfg);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return 1; }

}  // extern "C"
