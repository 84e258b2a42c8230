#pragma once

#include <QtGlobal>

#include <cstddef>

// One label row of the waveform area: a channel, a bus, a protocol decode or
// an oscilloscope/analog channel. Page files and label files copy the record
// byte for byte, so the field order and widths (reserved fields included)
// never change. Every holder owns its channel list; copies go through
// Assign so that two records never share one list.
struct CHINFO {
  enum Type : qint32 { kChannel = 0, kBus = 1, kProtocol = 2, kDso = 4, kAnalog = 5 };
  // Flag bits.
  static constexpr qint32 kFlagMappedPort = 1 << 0;
  static constexpr qint32 kFlagExpanded = 1 << 1;
  static constexpr qint32 kFlagInverted = 1 << 2;
  static constexpr qint32 kFlagDecodeOff = 1 << 3;
  static constexpr qint32 kFlagHandPicked = 1 << 7;
  static constexpr qint32 kFlagAnalogLinked = 1 << 9;

  char name[32];
  qint32 type;
  qint32 channelCount;
  qint32* channels;
  qint32 colour;
  qint32 height;
  qint32 decoderIndex;
  char decoderName[16];
  char decoderDisplayName[48];
  qint32 radix;
  qint32 flags;
  quint8 reserved1[4];
  qint64 analogScale;
  qint32 analogOffset;
  quint8 reserved2[12];

  // Deep copy: frees this record's list, copies every field, then gives this
  // record its own copy of the source's channel list.
  void Assign(const CHINFO* source);
  // Replaces the channel list by a copy of n entries.
  void SetChannels(const qint32* list, int n);
  void FreeChannels();
  void SetName(const char* text);
};

static_assert(sizeof(void*) == 8, "the label record carries a 64-bit list pointer");
static_assert(sizeof(CHINFO) == 160, "label records are stored as 160-byte images");
static_assert(offsetof(CHINFO, type) == 32 && offsetof(CHINFO, channels) == 40, "label record layout");
static_assert(offsetof(CHINFO, colour) == 48 && offsetof(CHINFO, decoderName) == 60, "label record layout");
static_assert(offsetof(CHINFO, decoderDisplayName) == 76 && offsetof(CHINFO, radix) == 124, "label record layout");
static_assert(offsetof(CHINFO, analogScale) == 136 && offsetof(CHINFO, analogOffset) == 144, "label record layout");

using LPCHINFO = CHINFO*;
