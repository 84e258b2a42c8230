#pragma once

#include "DecoderPluginApi.h"

extern "C" {
int32_t GetPluginInfo(PluginInfoRecord* info);
int32_t DefaultSettings(_PLUGINCFG* cfg);
int32_t Analysis(_PLUGINCFG* cfg);
PluginBool DataConv(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size);
PluginBool ChannelName(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size);
PluginBool GetReportColumnStr(_PLUGINCFG* cfg, char* text, int32_t size);
int32_t InitProc(_PLUGINCFG* cfg, PluginCallbackTable* table);
int32_t DecodeProc(_PLUGINCFG* cfg, PluginCallbackTable* table);
PluginBool ReportProc(_PLUGINCFG* cfg, PluginCallbackTable* table);
PluginBool GetDisplayName(char* text);
}
