#pragma once

#include <QtGlobal>

#include <cstddef>

// A decoder preset handed over by a protocol page or built by quick setup;
// applied to a row's decoder by the decoder's preset operation.
#pragma pack(push, 1)
struct DecodeDataSetting {
  quint8 hasParameters;           // 1: the parameter pairs are copied
  qint32 parameters[16][2];
  quint8 flagsMode;               // 1 replace, 2 OR into the option word
  quint16 flagsValue;
  qint16 configurationValue;
  qint16 channelEntries[128];     // into the first 64 channel-map pairs
  qint16 channelCount;
};
#pragma pack(pop)

static_assert(sizeof(DecodeDataSetting) == 392, "decoder presets are 392-byte images");
static_assert(offsetof(DecodeDataSetting, flagsMode) == 129, "decoder preset layout");
static_assert(offsetof(DecodeDataSetting, channelEntries) == 134, "decoder preset layout");
