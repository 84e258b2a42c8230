#pragma once

#include <cstddef>
#include <cstdint>

#include "DecoderPluginApi.h"
#include "PluginExtParam.h"

class cOpenDecFunc;

// The configuration record of the adapter plug-ins: built from the host's
// _PLUGINCFG before every adapter call and written back after it, so their
// decoders never touch the host record directly. It stays inside the
// plug-in; the size word holds 1272.
struct PluginConfig {
  uint32_t size;                      // +0    1272
  int32_t deviceChannelCount;         // +4    host +80
  int64_t rangePoints[7];             // +8    host +96
  int32_t displayFormat;              // +64   host +152
  int32_t channelsInUse;              // +68   host +160
  int64_t pluginWord;                 // +72   host +168
  uint32_t flags;                     // +80   host +156
  int32_t dialogResult;               // +84   written back as 1 (non-zero) or 2 at host +248
  int64_t sampleRate;                 // +88   host +256
  int32_t statusWord;                 // +96   host +252
  uint16_t optionBits;                // +100  host +404
  uint8_t reserved102[2];             // +102
  PluginChannelPair channelMap[128];  // +104  host +408
  PluginSettingPair settings[16];     // +1128 host +1688
  cOpenDecFunc* context;              // +1256 set by the adapter in Analysis and DataConv
  PluginExtParam* extParam;           // +1264 host +224 when +232 holds "ZQEP"
};

static_assert(sizeof(PluginConfig) == 1272, "PluginConfig is 1272 bytes");
static_assert(offsetof(PluginConfig, rangePoints) == 8, "range points at +8");
static_assert(offsetof(PluginConfig, flags) == 80, "flags at +80");
static_assert(offsetof(PluginConfig, sampleRate) == 88, "sample rate at +88");
static_assert(offsetof(PluginConfig, optionBits) == 100, "option bits at +100");
static_assert(offsetof(PluginConfig, channelMap) == 104, "channel map at +104");
static_assert(offsetof(PluginConfig, settings) == 1128, "settings at +1128");
static_assert(offsetof(PluginConfig, context) == 1256, "context at +1256");
static_assert(offsetof(PluginConfig, extParam) == 1264, "external parameters at +1264");

constexpr uint32_t kPluginConfigSize = 1272;

// The two conversions around every adapter call. FromHost zero-fills the
// record and points the context at the host record; ToHost writes back the
// fields the decoder may change, and +248 = 1 when the dialog result is
// non-zero, else 2.
void PluginCfgFromHost(cOpenDecFunc* context, PluginConfig* record, const _PLUGINCFG* host);
void PluginCfgToHost(cOpenDecFunc* context, const PluginConfig* record, _PLUGINCFG* host);
