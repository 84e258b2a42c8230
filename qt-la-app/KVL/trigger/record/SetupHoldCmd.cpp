#include "trigger/record/SetupHoldCmd.h"

#include <algorithm>
#include <cstring>

#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/LeBytes.h"

namespace SetupHoldCmd {

uint64_t PsPerSample(uint64_t sampleRate) {
  if (sampleRate == 0 || sampleRate > 1000000000000ull) return 1;
  return 1000000000000ull / sampleRate;
}

uint8_t WindowCode(uint64_t windowPs, uint64_t psPerSample) {
  const uint64_t n = windowPs / std::max<uint64_t>(psPerSample, 1);
  if (n == 0) return 0;
  return uint8_t(0x80 + std::min<uint64_t>(n, kMaxWindowSamples));
}

void Build(const LaTrigRecord& record, int channelCount, uint8_t* command) {
  std::memset(command, 0, kSize);
  const uint8_t* area = record.bytes + LaTrigRecord::kPageSettingsOffset;
  const int clock = area[kClockChannel];
  if (clock < kChannels) LeBytes::Put32(command, uint32_t(1) << clock);
  command[kEdgeOffset] = uint8_t((area[kFlags] >> 2) & 3);
  const uint64_t period = PsPerSample(record.sampleRate());
  // Windows are signed in the record; a negative one is no window.
  const int64_t setup = int64_t(LeBytes::Get64(area + kSetupPs));
  const int64_t hold = int64_t(LeBytes::Get64(area + kHoldPs));
  const uint8_t setupCode = WindowCode(setup > 0 ? uint64_t(setup) : 0, period);
  const uint8_t holdCode = WindowCode(hold > 0 ? uint64_t(hold) : 0, period);
  const int channels = std::min(channelCount, kChannels);
  for (int i = 0; i < channels; ++i) {
    if (!(area[kMask + i / 8] & (1u << (i % 8)))) continue;
    command[kCodesOffset + 2 * i] = setupCode;
    command[kCodesOffset + 2 * i + 1] = holdCode;
  }
}

}  // namespace SetupHoldCmd
