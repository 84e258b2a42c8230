// A second library that reports the plug-in name of TestFull under another
// display name: both are listed, and lookups by name find the first in
// display-name order.
#include <cstdio>
#include <cstring>

#include "DecoderPluginApi.h"

extern "C" {

ZQ_PLUGIN_EXPORT PluginBool GetPluginInfo(PluginInfoRecord* info) {
  std::memset(info, 0, sizeof *info);
  info->size = kPluginInfoRecordSize;
  info->version = kPluginInterfaceVersion;
  info->channelCount = 4;
  info->decoderId = -1;
  std::snprintf(info->name, sizeof info->name, "TestFull");
  return 1;
}

ZQ_PLUGIN_EXPORT PluginBool GetDisplayName(char* text) {
  std::snprintf(text, 32, "Another Full");
  return 1;
}

}  // extern "C"
