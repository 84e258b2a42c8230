#pragma once

#include "DecoderPluginApi.h"

#include <cstdint>

// Fills a plug-in's answer to GetPluginInfo: the record cleared, its size
// and interface version, and the plug-in's own flags, channel count,
// decoder id, name (cut to the field) and column width hints.
void FillPluginInfo(PluginInfoRecord* info, uint32_t flags, int32_t channelCount, int32_t decoderId,
                    const char* name, const int32_t* columnWidthHints = nullptr);
