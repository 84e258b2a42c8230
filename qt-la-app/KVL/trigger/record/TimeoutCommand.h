#pragma once
// The 304-byte timeout command at the head of the level-trigger block: the
// label's channel numbers, the value it must hold and, 40 times over, the
// time in trigger-clock ticks; and the timeout page's settings in the
// record's page settings area. The timeout page builds the command on OK;
// the capture controller rescales its ticks when the sample rate changes.
#include <QString>
#include <cstdint>

#include "trigger/record/ChannelMask128.h"

struct LaTrigRecord;

namespace TimeoutCommand {

constexpr int kSize = 304;
constexpr int kChannelsOffset = 8;
constexpr int kMaxChannels = 40;
constexpr int kFlagsOffset = 48;
constexpr int kValueBitsOffset = 54;
constexpr int kEnableBitsOffset = 59;
constexpr int kTicksOffset = 64;
constexpr int kTickEntrySize = 6;
constexpr uint64_t kMaxTicks = 0xFFFFFFFFFFFFull;
// Entered times run from 1 us to 5 min.
constexpr uint64_t kMaxTimeNs = 300000000000ull;

constexpr uint8_t kFlagPattern = 1;
constexpr uint8_t kFlagAny = 2;

// Page settings area (record offset 112) of the timeout page.
constexpr int kSettingsValue = 0;
constexpr int kSettingsTime = 8;
constexpr int kSettingsUnit = 16;
constexpr int kSettingsName = 20;
constexpr int kSettingsNameSize = 32;
constexpr int kSettingsFlags = 52;
constexpr int kSettingsSize = 56;

}  // namespace TimeoutCommand

// Whole trigger-clock periods of a time: floor(ns x clock / 1e9).
uint64_t TimeoutTicks(uint64_t timeNs, uint64_t triggerClockHz);

// Writes the command. Unless keepChannels it first zeroes the 304 bytes and
// writes the channels of the enable mask (at most 40; with more, or with
// ticks beyond 48 bits, nothing at all is written and the result is false).
bool BuildTimeoutCommand(uint8_t* command, const ChannelMask128& valueMask, const ChannelMask128& enableMask,
                         uint64_t timeNs, uint64_t triggerClockHz, bool any, bool keepChannels);

// Rewrites the 40 tick counts for a sample rate from the time stored in the
// record's page settings (ticks beyond 48 bits become the largest count).
// The channel part and the flags stay. A null command does nothing.
void RescaleTimeoutTicks(uint8_t* command, uint64_t sampleRate, const LaTrigRecord* record);

// The page settings of the timeout page, read from and written to the
// record's 128-byte page settings area.
struct TimeoutSettings {
  uint64_t value = 0;
  uint64_t timeNs = 10000;
  int32_t unit = 2;
  QString labelName;
  bool any = false;

  static TimeoutSettings Read(const uint8_t* area);
  // Writes the 56 bytes of the page; the rest of the area is not touched.
  void Write(uint8_t* area) const;
};
