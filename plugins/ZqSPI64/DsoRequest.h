#pragma once

#include <cstdint>
#include <cstring>

// The request record of the oscilloscope interface (1276 bytes), read and
// written at its byte offsets; fields not named here are not used.
namespace dso {

constexpr int kRequestSize = 1276;
constexpr int kName = 32;
constexpr int kPluginWord = 68;
constexpr int kSampleRate = 76;
constexpr int kSampleCount = 84;
constexpr int kValues = 88;
constexpr int kTimes = 96;
constexpr int kFreeResults = 104;
constexpr int kItemCount = 112;
constexpr int kColumnWidths = 116;
constexpr int kSck = 252;
constexpr int kCs = 256;
constexpr int kSdi = 260;
constexpr int kSdo = 264;
constexpr int kWires = 268;
constexpr int kWordSize = 272;
constexpr int kSdiFalling = 276;
constexpr int kSdoFalling = 277;
constexpr int kCsActiveLow = 278;
constexpr int kMsbFirst = 279;
constexpr int kGuardTime = 280;

template <typename T>
T Get(const uint8_t* record, int offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

template <typename T>
void Put(uint8_t* record, int offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}

}  // namespace dso
