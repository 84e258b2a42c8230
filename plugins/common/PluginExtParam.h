#pragma once

#include <cstddef>
#include <cstdint>

// The descriptor of an external-parameter block, owned by the host and
// reached through _PLUGINCFG +224 when +232 holds "ZQEP". The plug-in never
// changes it; it hands every new block to the host through writeBack (a
// result of 0 or more means the host took it).
struct PluginExtParam {
  uint8_t reserved[8];                                                  // +0
  const char* block;                                                    // +8
  int32_t length;                                                       // +16
  uint8_t reserved20[4];                                                // +20
  int32_t (*writeBack)(void* context, const char* block, int32_t len);  // +24
  void* context;                                                        // +32
};

static_assert(sizeof(PluginExtParam) == 40, "PluginExtParam is 40 bytes");
static_assert(offsetof(PluginExtParam, block) == 8, "block at +8");
static_assert(offsetof(PluginExtParam, length) == 16, "length at +16");
static_assert(offsetof(PluginExtParam, writeBack) == 24, "write-back at +24");
static_assert(offsetof(PluginExtParam, context) == 32, "context at +32");
