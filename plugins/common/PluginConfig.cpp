#include "PluginConfig.h"

#include <cstring>

#include "cOpenDecFunc.h"

void PluginCfgFromHost(cOpenDecFunc* context, PluginConfig* record, const _PLUGINCFG* host) {
  if (!record) return;
  std::memset(record, 0, sizeof *record);
  record->size = kPluginConfigSize;
  if (!host) return;
  record->deviceChannelCount = host->deviceChannelCount;
  std::memcpy(record->rangePoints, host->rangePoints, sizeof record->rangePoints);
  record->displayFormat = host->displayFormat;
  record->channelsInUse = host->channelsInUse;
  record->pluginWord = host->pluginWord;
  record->flags = host->flags;
  record->sampleRate = host->sampleRate;
  record->statusWord = host->statusWord;
  record->optionBits = host->optionBits;
  std::memcpy(record->channelMap, host->channelMap, sizeof record->channelMap);
  std::memcpy(record->settings, host->settings, sizeof record->settings);
  record->extParam =
      host->extParamTag == PLUGIN_EXT_PARAM_TAG ? static_cast<PluginExtParam*>(host->extParam) : nullptr;
  if (context) context->SetHostConfig(const_cast<_PLUGINCFG*>(host));
}

void PluginCfgToHost(cOpenDecFunc* context, const PluginConfig* record, _PLUGINCFG* host) {
  (void)context;
  if (!record || !host) return;
  host->deviceChannelCount = record->deviceChannelCount;
  std::memcpy(host->rangePoints, record->rangePoints, sizeof host->rangePoints);
  host->displayFormat = record->displayFormat;
  host->channelsInUse = record->channelsInUse;
  host->pluginWord = record->pluginWord;
  host->flags = record->flags;
  host->dialogResult = record->dialogResult != 0 ? 1 : 2;
  host->sampleRate = record->sampleRate;
  host->statusWord = record->statusWord;
  host->optionBits = record->optionBits;
  std::memcpy(host->channelMap, record->channelMap, sizeof host->channelMap);
  std::memcpy(host->settings, record->settings, sizeof host->settings);
}
