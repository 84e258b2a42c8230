// The export adapter of the adapter plug-ins: the host's entry points, each
// converting the host record into the plug-in's own PluginConfig around one
// call of the decoder's entry functions. Compiled into each adapter plug-in
// (ZQPLUGIN_ADAPTER_SOURCES), bound at build time to its decoder.
#include <cstring>
#include <memory>

#include "CColorPicker.h"
#include "DecoderEntryFunctions.h"
#include "DecoderPluginApi.h"
#include "PluginConfig.h"
#include "cOpenDecFunc.h"

namespace {

// The per-call pattern: a context on the heap, the record converted in and,
// after the call, written back.
template <typename Call>
auto WithRecord(_PLUGINCFG* cfg, Call call) {
  PluginConfig record;
  auto context = std::make_unique<cOpenDecFunc>();
  context->SetPluginConfig(&record);
  PluginCfgFromHost(context.get(), &record, cfg);
  auto result = call(&record);
  if (cfg) PluginCfgToHost(context.get(), &record, cfg);
  context->SetWriteBack(false);
  return result;
}

int32_t DoNothing() { return 1; }

}  // namespace

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  if (!info) return 0;
  const int32_t* layout = info->columnWidthHints;
  std::memset(info, 0, sizeof *info);
  info->columnWidthHints = layout;
  info->size = kPluginInfoRecordSize;
  info->version = kPluginInterfaceVersion;
  info->flags = 0x400000DCu;
  info->channelCount =
      DecoderPluginInfo(&info->decoderId, info->name, sizeof info->name, &info->columnWidthHints);
  info->name[sizeof info->name - 1] = 0;
  return info->channelCount;
}

ZQ_PLUGIN_EXPORT PluginBool GetDisplayName(char* text) { return text ? DecoderDisplayName(text, 32) : 0; }

ZQ_PLUGIN_EXPORT int32_t GetQuickSetInfo(PluginQuickSetInfo* info) {
  if (!info) return 1;
  const bool tagged = (uint32_t(info->channelCount) & 0xFFFF0000u) == uint32_t(kPluginQuickSetRequestTag);
  int32_t first = 0, second = 0;
  int64_t third = 0;
  DecoderQuickSet(&first, &second, &third);
  info->channelCount = first;
  info->thresholdMv = second;
  info->sampleRate = third;
  if (!tagged) return 1;
  int32_t count = 0, extra = 0;
  if (DecoderQuickSetCount(&count, &extra) != 0 && count >= 1 && count <= 7) {
    info->entryCount = count;
    info->entryExtra = extra;
    for (size_t i = 0; i < size_t(count) && 8 * i + 8 <= sizeof info->entries; ++i) {
      char* entry = info->entries + 8 * i;
      entry[0] = 0;
      DecoderQuickSetItem(int32_t(i), entry, 8);
    }
  }
  return 1;
}

ZQ_PLUGIN_EXPORT void ConfigDialog(_PLUGINCFG* cfg) {
  WithRecord(cfg, [](PluginConfig* record) {
    DecoderConfigDialog(record);
    return 0;
  });
}

ZQ_PLUGIN_EXPORT int32_t DefaultSettings(_PLUGINCFG* cfg) {
  WithRecord(cfg, [](PluginConfig* record) {
    DecoderDefaultSettings(record);
    return 0;
  });
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size) {
  return WithRecord(cfg, [&](PluginConfig* record) { return DecoderChannelName(record, index, text, size); });
}

ZQ_PLUGIN_EXPORT int32_t Analysis(_PLUGINCFG* cfg) {
  if (!cfg || !cfg->abortFlag || cfg->liveHandle || !cfg->lookupSample) return 0;
  PluginConfig record;
  auto context = std::make_unique<cOpenDecFunc>();
  context->SetPluginConfig(&record);
  PluginCfgFromHost(context.get(), &record, cfg);
  record.context = context.get();
  context->SetHostConfig(cfg);
  if (cfg->noData && (cfg->noData(context.get()) & 1)) {
    context.reset();  // writes back
    return 0;
  }
  *cfg->abortFlag = 0;
  const int32_t n = DecoderAnalysis(nullptr, &record, &cfg->resultPositions, &cfg->resultValues);
  if (cfg->outputName[0] != 0) {
    context->SetHostConfig(cfg);
    DecoderWriteReport(nullptr, &record);
  }
  context.reset();
  cfg->progress = 1000;
  return n;
}

ZQ_PLUGIN_EXPORT PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size) {
  if (!cfg) return 0;
  CColorPicker colours;
  PluginConfig record;
  cOpenDecFunc context;
  context.SetWriteBack(false);
  PluginCfgFromHost(&context, &record, cfg);
  record.context = &context;
  int32_t single[2] = {1, int32_t(uint32_t(value))};
  const int32_t* list =
      (cfg->flags & PLUGIN_FLAG_VALUE_IS_LIST) ? reinterpret_cast<const int32_t*>(value) : single;
  int32_t colour = -1;
  const int32_t r = DecoderDataConv(nullptr, &record, list, text, size, &colour);
  if (colour == -1) {
    cfg->coloursGiven = 0;
  } else {
    cfg->coloursGiven = 24;
    cfg->backColour = colours.BackColor(colour);
    cfg->textColour = colours.TextColor(colour);
  }
  return r;
}

ZQ_PLUGIN_EXPORT int32_t DeleteNotify(_PLUGINCFG*) { return DoNothing(); }
ZQ_PLUGIN_EXPORT int32_t DrawIt() { return DoNothing(); }
ZQ_PLUGIN_EXPORT int32_t GetExtParamInfo() { return DoNothing(); }

}  // extern "C"

// The decorated export that marks an adapter plug-in.
ZQ_PLUGIN_EXPORT int32_t GetReportColumnStr(_PLUGINCFG* cfg, char* text, int* length) {
  return WithRecord(cfg, [&](PluginConfig* record) { return DecoderColumnTitles(record, text, length); });
}
