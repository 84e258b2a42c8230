#pragma once

#include <cstdint>

#include "PluginConfig.h"

// What an adapter plug-in's decoder provides; the export adapter calls these
// and nothing else of the decoder. A null decoder argument means the
// plug-in's one decoder instance, after attaching the plug-in record to it.
int32_t DecoderPluginInfo(int32_t* id, char* name, int32_t nameSize, const int32_t** reportLayout);
int32_t DecoderDisplayName(char* text, int32_t size);
int32_t DecoderQuickSet(int32_t* first, int32_t* second, int64_t* third);
int32_t DecoderQuickSetCount(int32_t* count, int32_t* extra);
int32_t DecoderQuickSetItem(int32_t index, char* text, int32_t size);
void DecoderConfigDialog(PluginConfig* record);
void DecoderDefaultSettings(PluginConfig* record);
int32_t DecoderChannelName(PluginConfig* record, int32_t index, char* text, int32_t size);
int32_t DecoderColumnTitles(PluginConfig* record, char* text, int32_t* length);
int32_t DecoderAnalysis(void* decoder, PluginConfig* record, uint64_t** positions, int32_t** values);
int32_t DecoderWriteReport(void* decoder, PluginConfig* record);
int32_t DecoderDataConv(void* decoder, PluginConfig* record, const int32_t* list, char* text, int32_t size,
                        int32_t* colourIndex);
