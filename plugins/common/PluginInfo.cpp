#include "PluginInfo.h"

#include <cstdio>
#include <cstring>

void FillPluginInfo(PluginInfoRecord* info, uint32_t flags, int32_t channelCount, int32_t decoderId,
                    const char* name, const int32_t* columnWidthHints) {
  std::memset(info, 0, sizeof *info);
  info->size = kPluginInfoRecordSize;
  info->version = kPluginInterfaceVersion;
  info->flags = flags;
  info->channelCount = channelCount;
  info->decoderId = decoderId;
  std::snprintf(info->name, sizeof info->name, "%s", name);
  info->columnWidthHints = columnWidthHints;
}
