// The entry points of the eSPI decoder plug-in. Analysis uses the library's
// own decoder context; the live procedures build one per call.
#include <cstdio>
#include <cstring>
#include <string>

#include "CColorPicker.h"
#include "CZqeSPIApp.h"
#include "DecoderPluginApi.h"
#include "PluginInfo.h"
#include "eSPIDecoder.h"
#include "eSPIReport.h"
#include "eSPIRowText.h"
#include "eSPISettings.h"

void ShowESpiSettingsDialog(_PLUGINCFG* cfg);

namespace {

// Refilled from the raw-bytes option by every decode; the host keeps the
// pointer GetPluginInfo hands out.
int32_t ColumnWidths[18] = {175, 175, 35, 40, 70, 30, 30, 30, 30, 30, 30, 30, 30, 70, 80, 50, 250, 0};

void FillColumnWidths(const _PLUGINCFG* cfg) {
  std::memcpy(ColumnWidths, espi::ReportColumnWidths((espi::DisplayOptions(cfg) & espi::kDispRaw) != 0),
              sizeof ColumnWidths);
}

const char* const kSignalNames[espi::kSignalCount] = {"CS#",   "SCK",   "I/O 0", "I/O 1",
                                                      "I/O 2", "I/O 3", "Alert", "Reset#"};

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  CZqeSPIApp::SharedDecoder();
  if (!info) return 0;
  FillPluginInfo(info, 0x400000DCu, 8, -1, "eSPI", ColumnWidths);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(int32_t* info) {
  if (!info) return 0;
  info[0] = 6;
  info[1] = 900;
  info[2] = 0;
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (cfg) ShowESpiSettingsDialog(cfg);
}

// The defaults are written straight into the record: no dialog object, so
// the export works on any thread and without a GUI.
ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (cfg) espi::WriteDefaults(cfg);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return 1; }
ZQ_PLUGIN_EXPORT int32_t DrawIt(_PLUGINCFG*) { return 1; }

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (!cfg || !text || size <= 0 || index < 0 || index >= espi::kSignalCount) return 0;
  int name = index;
  if (index >= espi::kAlert && !(espi::PinOptions(cfg) & espi::kPinAlert)) name = espi::kReset;
  std::snprintf(text, size_t(size), "%d %s", espi::Slots(cfg)[index], kSignalNames[name]);
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size) {
  if (!cfg || !text || size <= 0) return 0;
  static const char* const names[17] = {
      "OpCode/Response", "CycType", "Tag", "LEN", "Address", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
      "ASCII",           "Status",  "CRC", "Memo"};
  // The host reads the list as its report header, whose first column is "Clock".
  std::string columns = "Clock";
  const bool raw = (espi::DisplayOptions(cfg) & espi::kDispRaw) != 0;
  for (int i = 0; i < (raw ? 8 : 17); ++i) {
    const std::string next = raw ? ",D" + std::to_string(i) : std::string(",") + names[i];
    if (int32_t(columns.size() + next.size()) >= size) break;
    columns += next;
  }
  std::snprintf(text, size_t(size), "%s", columns.c_str());
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  uint32_t header = espi::kRowIdle, word = 0;
  if (cfg->flags & PLUGIN_FLAG_VALUE_IS_LIST) {
    const int32_t* row = reinterpret_cast<const int32_t*>(uintptr_t(value));
    if (!row || row[0] < 1) return 0;
    header = uint32_t(row[1]);
    word = row[0] >= 2 ? uint32_t(row[2]) : 0;
  } else {
    header = uint32_t(value);
  }
  const espi::RowLabel label = espi::RowText(cfg, header, word);
  if (text && size > 0) std::snprintf(text, size_t(size), "%s", label.text.c_str());
  cfg->textColour = CColorPicker::TextColor(label.colour);
  cfg->backColour = CColorPicker::BackColor(label.colour);
  cfg->coloursGiven = 24;
  return label.idle ? 0 : 1;
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  eSPIDecoder& decoder = CZqeSPIApp::SharedDecoder();
  FillColumnWidths(cfg);
  if (!decoder.Decode(cfg)) return 0;
  const int64_t count = decoder.Positions().Count();
  if (count == 0 || decoder.Values().Count() == 0) return 0;
  cfg->resultValues = reinterpret_cast<int32_t*>(decoder.Values().Data());
  cfg->resultPositions = reinterpret_cast<uint64_t*>(decoder.Positions().Data());
  if (cfg->outputName[0] != 0) {
    decoder.SetReportHandle(nullptr);
    eSPIReport report(cfg, decoder.Values(), decoder.Positions(), false);
    decoder.SetReportHandle(report.Write());
  }
  cfg->progress = 1000;
  return count > INT32_MAX ? INT32_MAX : int32_t(count);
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
  FillColumnWidths(cfg);
  eSPIDecoder decoder;
  decoder.RouteLists(table);
  decoder.Decode(cfg);
  return decoder.Values().Count() == decoder.Positions().Count() ? 1 : 0;
}

ZQ_PLUGIN_EXPORT PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  eSPIDecoder decoder;
  decoder.RouteLists(table);
  eSPIReport report(cfg, decoder.Values(), decoder.Positions(), true);
  decoder.SetReportHandle(report.Write());
  return 1;
}

}  // extern "C"
