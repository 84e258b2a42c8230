// The entry points of the 24-series EEPROM decoder plug-in. One decoder
// object serves Analysis for the life of the library; DataConv, ChannelName
// and GetReportColumnStr read only the host record and constant tables, so
// the GUI thread never touches a decoder that a decode is running on. The
// live procedures use a decoder of their own per call.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "CZcI2CEEPROM.h"
#include "DecoderPluginApi.h"
#include "EepromItemText.h"
#include "EepromReportLayout.h"
#include "EepromSettings.h"
#include "PluginInfo.h"

void ShowEepromSettingsDialog(_PLUGINCFG* cfg);

namespace {

std::unique_ptr<CZcI2CEEPROM> SharedDecoder;
int32_t ColumnWidths[i2ceeprom::kColumnWidthCount];
bool ColumnWidthsSet = false;

void InitColumnWidths() {
  if (ColumnWidthsSet) return;
  std::memcpy(ColumnWidths, i2ceeprom::kInitialColumnWidths, sizeof ColumnWidths);
  ColumnWidthsSet = true;
}

void CopyText(const std::string& text, char* out, int32_t size) {
  if (!out || size <= 0) return;
  std::snprintf(out, size_t(size), "%s", text.c_str());
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  if (!SharedDecoder) SharedDecoder = std::make_unique<CZcI2CEEPROM>();
  InitColumnWidths();
  if (!info) return 0;
  FillPluginInfo(info, 0x4000009Cu, 2, 64, "I2C(EEPROM)", ColumnWidths);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  i2ceeprom::WriteDefaults(cfg);
  cfg->dialogResult = 1;
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (cfg) ShowEepromSettingsDialog(cfg);
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  if (!SharedDecoder) SharedDecoder = std::make_unique<CZcI2CEEPROM>();
  InitColumnWidths();
  CZcI2CEEPROM& decoder = *SharedDecoder;
  decoder.Times().Reset();
  decoder.Values().Reset();
  i2ceeprom::UpdateColumnWidths(cfg, ColumnWidths);
  if (decoder.Decode(cfg) == 0) {
    cfg->resultValues = nullptr;
    cfg->resultPositions = nullptr;
    return 0;
  }
  const int64_t count = decoder.Times().Count();
  cfg->resultValues = reinterpret_cast<int32_t*>(decoder.Values().Data());
  cfg->resultPositions = reinterpret_cast<uint64_t*>(decoder.Times().Data());
  // The closing idle item is not counted; the host counts in 32 bits.
  const int64_t n = count - 1 > INT32_MAX ? INT32_MAX : count - 1;
  if (n != 0 && cfg->outputName[0] != 0) decoder.BuildReport(cfg);
  return int32_t(n);
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  std::string label;
  int colour = 0;
  bool written = false;
  const int result = i2ceeprom::ItemText(cfg, uint32_t(value), label, colour, written);
  if (written) CopyText(label, text, size);
  if (colour >= 0) {
    cfg->textColour = CColorPicker::TextColor(colour);
    cfg->backColour = CColorPicker::BackColor(colour);
    cfg->coloursGiven = 24;
  }
  return result;
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (!cfg || !text || size <= 0 || index < 0 || index > 1) return 0;
  const int channel = index == 0 ? i2ceeprom::SclChannel(cfg) : i2ceeprom::SdaChannel(cfg);
  std::snprintf(text, size_t(size), "%d %s", channel, index == 0 ? "SCL" : "SDA");
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size) {
  if (!cfg) return 0;
  CopyText(i2ceeprom::ColumnList(cfg), text, size);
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
  CZcI2CEEPROM decoder;
  decoder.RouteLists(table);
  return decoder.Decode(cfg) != 0 ? 1 : 0;
}

ZQ_PLUGIN_EXPORT PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  CZcI2CEEPROM decoder;
  decoder.RouteLists(table);
  decoder.BuildReport(cfg);
  return 1;
}

static int32_t DoNothing() { return 1; }

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return DoNothing(); }
ZQ_PLUGIN_EXPORT int32_t SearchPattern() { return DoNothing(); }

}  // extern "C"
