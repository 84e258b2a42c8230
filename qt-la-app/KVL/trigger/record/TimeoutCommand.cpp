#include "trigger/record/TimeoutCommand.h"

#include <cstring>

#include "core/TriggerClockRate.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/LeBytes.h"
#include "trigger/record/PageSettingsName.h"

namespace {

void PutTicks(uint8_t* command, uint64_t ticks) {
  for (int j = 0; j < TimeoutCommand::kMaxChannels; ++j) {
    uint8_t* p = command + TimeoutCommand::kTicksOffset + TimeoutCommand::kTickEntrySize * j;
    for (int k = 0; k < TimeoutCommand::kTickEntrySize; ++k) p[k] = uint8_t(ticks >> (8 * k));
  }
}

void Put40(uint8_t* p, uint64_t bits) {
  for (int k = 0; k < 5; ++k) p[k] = uint8_t(bits >> (8 * k));
}

}  // namespace

uint64_t TimeoutTicks(uint64_t timeNs, uint64_t triggerClockHz) {
  const unsigned __int128 ticks = (unsigned __int128)timeNs * triggerClockHz / 1000000000u;
  return ticks > ~uint64_t(0) ? ~uint64_t(0) : uint64_t(ticks);
}

bool BuildTimeoutCommand(uint8_t* command, const ChannelMask128& valueMask, const ChannelMask128& enableMask,
                         uint64_t timeNs, uint64_t triggerClockHz, bool any, bool keepChannels) {
  using namespace TimeoutCommand;
  if (!command) return false;
  const uint64_t ticks = TimeoutTicks(timeNs, triggerClockHz);
  if (ticks > kMaxTicks) return false;
  if (!keepChannels) {
    int count = 0;
    for (int c = 0; c < 128; ++c) count += enableMask.bit(c) ? 1 : 0;
    // A label the command cannot hold is refused whole rather than sent
    // as a bare list of channel numbers.
    if (count > kMaxChannels) return false;
    std::memset(command, 0, kSize);
    uint64_t valueBits = 0;
    uint64_t enableBits = 0;
    int k = 0;
    for (int c = 0; c < 128; ++c) {
      if (!enableMask.bit(c)) continue;
      command[kChannelsOffset + k] = uint8_t(c);
      if (valueMask.bit(c)) valueBits |= uint64_t(1) << k;
      enableBits |= uint64_t(1) << k;
      ++k;
    }
    command[kFlagsOffset] |= kFlagPattern;
    Put40(command + kValueBitsOffset, valueBits);
    Put40(command + kEnableBitsOffset, enableBits);
  }
  PutTicks(command, ticks);
  if (any)
    command[kFlagsOffset] |= kFlagAny;
  else
    command[kFlagsOffset] &= uint8_t(~kFlagAny);
  return true;
}

void RescaleTimeoutTicks(uint8_t* command, uint64_t sampleRate, const LaTrigRecord* record) {
  if (!command || !record) return;
  const uint64_t timeNs =
      LeBytes::Get64(record->bytes + LaTrigRecord::kPageSettingsOffset + TimeoutCommand::kSettingsTime);
  uint64_t ticks = TimeoutTicks(timeNs, TriggerClockRate(sampleRate));
  if (ticks > TimeoutCommand::kMaxTicks) ticks = TimeoutCommand::kMaxTicks;
  PutTicks(command, ticks);
}

TimeoutSettings TimeoutSettings::Read(const uint8_t* area) {
  using namespace TimeoutCommand;
  TimeoutSettings s;
  s.value = LeBytes::Get64(area + kSettingsValue);
  s.timeNs = LeBytes::Get64(area + kSettingsTime);
  s.unit = int32_t(LeBytes::Get32(area + kSettingsUnit));
  s.labelName = PageSettingsName::Read(area + kSettingsName, kSettingsNameSize);
  s.any = (area[kSettingsFlags] & 1u) != 0;
  return s;
}

void TimeoutSettings::Write(uint8_t* area) const {
  using namespace TimeoutCommand;
  LeBytes::Put64(area + kSettingsValue, value);
  LeBytes::Put64(area + kSettingsTime, timeNs);
  LeBytes::Put32(area + kSettingsUnit, uint32_t(unit));
  PageSettingsName::Write(area + kSettingsName, kSettingsNameSize, labelName);
  area[kSettingsFlags] = any ? 1 : 0;
  area[kSettingsFlags + 1] = area[kSettingsFlags + 2] = area[kSettingsFlags + 3] = 0;
}
