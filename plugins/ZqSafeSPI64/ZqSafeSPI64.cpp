// The entry points of the SafeSPI decoder plug-in. Every entry that takes
// the host record works on the plug-in's own copy (PluginConfig) and writes
// it back; one decoder serves Analysis for the life of the library, the
// live procedures build their own per call.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "DecoderPluginApi.h"
#include "PluginConfig.h"
#include "PluginInfo.h"
#include "SafeSpiSettings.h"
#include "cZqSafeSPIAnalysis.h"

void ShowSafeSpiSettingsDialog(PluginConfig* cfg);

namespace {

std::unique_ptr<cZqSafeSPIAnalysis> SharedDecoder;

struct CZqSafeSPIApp {
  CZqSafeSPIApp() { SharedDecoder = std::make_unique<cZqSafeSPIAnalysis>(); }
  ~CZqSafeSPIApp() { SharedDecoder.reset(); }
};
CZqSafeSPIApp TheApp;

// The record of one call, built from the host's and written back at the
// end unless told not to.
class CallRecord {
 public:
  explicit CallRecord(_PLUGINCFG* host, bool writeBack = true) : host_(host), writeBack_(writeBack) {
    context_.SetWriteBack(false);
    PluginCfgFromHost(&context_, &record_, host);
  }
  ~CallRecord() {
    if (writeBack_ && host_) PluginCfgToHost(&context_, &record_, host_);
  }
  CallRecord(const CallRecord&) = delete;
  CallRecord& operator=(const CallRecord&) = delete;
  PluginConfig* operator->() { return &record_; }
  PluginConfig* get() { return &record_; }
  void NoWriteBack() { writeBack_ = false; }

 private:
  _PLUGINCFG* host_;
  bool writeBack_;
  cOpenDecFunc context_;
  PluginConfig record_;
};

std::string ColumnList(const PluginConfig* cfg) {
  const uint32_t word = uint32_t(cfg->settings[0].first);
  if (word & (1u << 22))
    return "Clock,Frame,Dir,Addr(h),RW,D,Status,Flags,Data(h),CRC(h),Pairs(h),Error,Information";
  if (word & (1u << 21))
    return "Clock,Frame,SA(h),D,Status,Flags,DATAO(h),CRC(h),Answers(h),Error,Information";
  return "Clock,Frame,TA(h),RW,CAP,FrTyp,DATAI(h),CRC(h),Answer(h),Error,Information";
}

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT int32_t GetPluginInfo(PluginInfoRecord* info) {
  if (!SharedDecoder) SharedDecoder = std::make_unique<cZqSafeSPIAnalysis>();
  if (!info) return 0;
  FillPluginInfo(info, 0x400000DCu, 4, -1, "SafeSPI", cZqSafeSPIAnalysis::ColumnWidths);
  return 4;
}

ZQ_PLUGIN_EXPORT PluginBool GetDisplayName(char* text) {
  if (!text) return 0;
  std::snprintf(text, 32, "SafeSPI");
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(PluginQuickSetInfo* info) {
  if (!info) return 1;
  info->channelCount = 4;
  info->thresholdMv = 1650;
  info->sampleRate = 100000000;
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  if (!cfg) return 0;
  CallRecord record(cfg);
  SafeSpiSettings(record.get()).ApplyDefaults();
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  if (!cfg) return;
  CallRecord record(cfg);
  ShowSafeSpiSettingsDialog(record.get());
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  if (!cfg || !text || size <= 0) return 0;
  static const char* const kNames[4] = {"CS", "SCK", "MOSI", "MISO"};
  if (index >= 0 && index < 4) {
    std::snprintf(text, size_t(size), "%s", kNames[index]);
  } else {
    // Only the channel table's entries can be named; others are empty.
    if (index < 0 || index >= 2 * 128) {
      text[0] = 0;
      return 1;
    }
    const PluginChannelPair& pair = cfg->channelMap[index / 2];
    std::snprintf(text, size_t(size), "%d", index % 2 == 0 ? pair.first : pair.second);
  }
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg || !text || size <= 0) return 0;
  CallRecord record(cfg, false);
  int32_t single[2] = {1, int32_t(uint32_t(value))};
  const int32_t* list =
      (cfg->flags & PLUGIN_FLAG_VALUE_IS_LIST) ? reinterpret_cast<const int32_t*>(value) : single;
  int colour = 15;
  const int result = cZqSafeSPIAnalysis::FormatItem(record.get(), list, text, size, &colour);
  cfg->textColour = CColorPicker::TextColor(colour);
  cfg->backColour = CColorPicker::BackColor(colour);
  cfg->coloursGiven = 24;
  return result;
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg || !cfg->abortFlag || cfg->liveHandle || !cfg->lookupSample) return 0;
  if (!SharedDecoder) SharedDecoder = std::make_unique<cZqSafeSPIAnalysis>();
  cZqSafeSPIAnalysis& decoder = *SharedDecoder;
  CallRecord record(cfg);
  decoder.SetHostConfig(cfg);
  decoder.SetPluginConfig(record.get());
  if (cfg->noData && (cfg->noData(&decoder) & 1)) return 0;
  // A stop asked for just before the run stays the host's to clear.
  const int n = decoder.Analyse(record.get(), &cfg->resultPositions, &cfg->resultValues);
  if (cfg->outputName[0] != 0) decoder.MakeReport(record.get());
  cfg->progress = 1000;
  return n;
}

ZQ_PLUGIN_EXPORT int32_t InitProc(_PLUGINCFG*, PluginCallbackTable* table) {
  if (!table) return 0;
  table->listCreate(table->handle, 0, 8);
  table->listCreate(table->handle, 1, 4);
  table->listClear(table->handle, 0);
  table->listClear(table->handle, 1);
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DecodeProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  cZqSafeSPIAnalysis decoder;
  decoder.RouteLists(table);
  decoder.SetHostConfig(cfg);
  CallRecord record(cfg);
  decoder.SetPluginConfig(record.get());
  if (cfg->noData && (cfg->noData(&decoder) & 1)) {
    record.NoWriteBack();
    return 0;
  }
  const int n = decoder.Analyse(record.get(), nullptr, nullptr);
  cfg->progress = 1000;
  return n;
}

ZQ_PLUGIN_EXPORT PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table) {
  if (!cfg || !table) return 0;
  cZqSafeSPIAnalysis decoder;
  decoder.RouteLists(table);
  decoder.SetHostConfig(cfg);
  CallRecord record(cfg);
  decoder.SetPluginConfig(record.get());
  if (cfg->outputName[0] != 0) decoder.MakeReport(record.get());
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size) {
  if (!cfg || !text || size <= 0) return 0;
  CallRecord record(cfg);
  std::snprintf(text, size_t(size), "%s", ColumnList(record.get()).c_str());
  return 1;
}

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return 1; }
ZQ_PLUGIN_EXPORT int32_t DrawIt(_PLUGINCFG*) { return 1; }

}  // extern "C"

// The column list of the report with the radix suffix of the record, its
// length with the terminator in length.
ZQ_PLUGIN_EXPORT int32_t GetReportColumnStr(_PLUGINCFG* cfg, char* text, int* length) {
  if (!cfg) return 0;
  CallRecord record(cfg);
  static const char* const kSuffixes[5] = {"(h)", "(d)", "(o)", "(b)", "(a)"};
  const int radix = record->displayFormat;
  const std::string suffix = radix >= 0 && radix <= 4 ? kSuffixes[radix] : "(h)";
  std::string list = ColumnList(record.get()).substr(6);  // without "Clock,"
  for (size_t at = list.find("(h)"); at != std::string::npos; at = list.find("(h)", at + suffix.size()))
    list.replace(at, 3, suffix);
  if (text) std::memcpy(text, list.c_str(), list.size() + 1);
  if (length) *length = int(list.size() + 1);
  return 1;
}
