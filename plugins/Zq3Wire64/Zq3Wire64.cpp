// The entry points of the 3-Wire decoder plug-in. One decoder object serves
// Analysis for the life of the library; DataConv, ChannelName and
// GetReportColumnStr read only the host record and constant tables, so the
// GUI thread never touches a decoder that a decode is running on. The live
// procedures use a decoder of their own per call.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "DecoderPluginApi.h"
#include "PluginInfo.h"
#include "ThreeWireItemText.h"
#include "ThreeWireSettings.h"
#include "Zq3WireAnalysis.h"

void ShowThreeWireSettingsDialog(_PLUGINCFG* cfg);

namespace {

std::unique_ptr<Zq3WireAnalysis> SharedDecoder;

// Report column widths after the clock column, ended by 0.
constexpr int kWidthCount = 32;
const int32_t kLcdLedWidths[kWidthCount] = {180, 250, 80, 80, 40, 40, 40, 40, 40, 0};
const int32_t kEepromByteWidths[kWidthCount] = {120, 80, 40, 40, 40, 40, 40, 40, 40, 40, 120, 0};
const int32_t kEepromWordWidths[kWidthCount] = {120, 80, 80, 80, 80, 80, 80, 80, 80, 80, 0};
int32_t ColumnWidths[kWidthCount] = {180, 250, 80, 80, 40, 40, 40, 40, 40, 0};

const int32_t* WidthsOf(const _PLUGINCFG* cfg) {
  if (!wire3::EepromMode(cfg)) return kLcdLedWidths;
  return wire3::ByteOrganisation(cfg) ? kEepromByteWidths : kEepromWordWidths;
}

void CopyText(const std::string& text, char* out, int32_t size) {
  if (!out || size <= 0) return;
  std::snprintf(out, size_t(size), "%s", text.c_str());
}

std::string ColumnList(const _PLUGINCFG* cfg) {
  if (!wire3::EepromMode(cfg)) return "Clock,Operation,Command,Address,Data";
  std::string text = "Clock,Instruction,Address,";
  for (int k = 0; k < 8; ++k) text += "D" + std::to_string(k) + ",";
  if (wire3::ByteOrganisation(cfg)) text += "ASCII(D0-D1)";
  return text;
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  if (!SharedDecoder) SharedDecoder = std::make_unique<Zq3WireAnalysis>();
  if (!info) return 0;
  FillPluginInfo(info, 0x400000DCu, 4, 64, "3-Wire", ColumnWidths);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  wire3::WriteDefaults(cfg);
  cfg->dialogResult = 1;
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (cfg) ShowThreeWireSettingsDialog(cfg);
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  if (!SharedDecoder) SharedDecoder = std::make_unique<Zq3WireAnalysis>();
  Zq3WireAnalysis& decoder = *SharedDecoder;
  decoder.Times().Reset();
  decoder.Values().Reset();
  std::memcpy(ColumnWidths, WidthsOf(cfg), sizeof ColumnWidths);
  decoder.Decode(cfg);
  const int64_t values = decoder.Values().Count();
  const int64_t times = decoder.Times().Count();
  if (values == 0 || times == 0) return 0;
  auto publish = [&] {
    cfg->resultValues = reinterpret_cast<int32_t*>(decoder.Values().Data());
    cfg->resultPositions = reinterpret_cast<uint64_t*>(decoder.Times().Data());
  };
  publish();
  if (cfg->outputName[0] != 0) decoder.BuildReport(cfg);
  publish();
  cfg->progress = 1000;
  // The host reads as many item words as time entries: a frame cut off by
  // the range end leaves its first edge's time without an item, which is
  // not counted. The host counts in 32 bits.
  const int64_t count = std::min(values, times);
  return count > INT32_MAX ? INT32_MAX : int32_t(count);
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  std::string label;
  bool written = false;
  int colour = 0;
  const int result = wire3::ItemText(cfg, uint32_t(value), label, written, colour);
  if (written) CopyText(label, text, size);
  cfg->textColour = CColorPicker::TextColor(colour);
  cfg->backColour = CColorPicker::BackColor(colour);
  cfg->coloursGiven = 24;
  return result;
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (!cfg || !text || size <= 0 || index < 0 || index > 3) return 0;
  static const char* const kLcdLed[4] = {"CS", "WR", "DATA", "RD"};
  static const char* const kEeprom[4] = {"CS", "SK", "DI", "DO"};
  const char* name = wire3::EepromMode(cfg) ? kEeprom[index] : kLcdLed[index];
  std::snprintf(text, size_t(size), "%d %s", wire3::Channel(cfg, index), name);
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
  Zq3WireAnalysis decoder;
  decoder.RouteLists(table);
  return decoder.Decode(cfg) ? 1 : 0;
}

ZQ_PLUGIN_EXPORT PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  Zq3WireAnalysis decoder;
  decoder.RouteLists(table);
  decoder.BuildReport(cfg);
  return 1;
}

static int32_t DoNothing() { return 1; }

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return DoNothing(); }
ZQ_PLUGIN_EXPORT int32_t SearchPattern() { return DoNothing(); }

}  // extern "C"
