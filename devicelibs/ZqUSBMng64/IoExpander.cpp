#include "IoExpander.h"

#include "VendorRequest.h"

namespace zqusb {
namespace {

constexpr int kSetA[2][4] = {{0, 3, 1, 2}, {0, 2, 3, 1}};
constexpr int kSetB[2][4] = {{0, 1, 3, 2}, {0, 1, 3, 2}};

void useTables(CCyFX3Device& device, const int (&set)[2][4]) {
  for (int i = 0; i < 4; ++i) {
    device.expanderPosition[i] = set[0][i];
    device.expanderBits[i] = set[1][i];
  }
}

// One presence probe: *mask gets a bit per answering expander; true when the
// expander of `port` answers.
bool probe(CCyFX3Device& device, uint8_t request, int port, uint8_t* mask) {
  uint8_t answer[256] = {};
  if (!VendorRequest{answer, request, 0, 0, 256, true}.send(device)) return false;
  bool present = false;
  for (int i = 0; i < 4; ++i) {
    if (answer[3 + 4 * i] != 0) continue;
    *mask = static_cast<uint8_t>(*mask | (1u << device.expanderBits[i]));
    if (answer[4 + 4 * i] == 0 && port >= 0 && port < 4 && i == device.expanderPosition[port]) present = true;
  }
  return present;
}

}  // namespace

bool IoExpander::access(CCyFX3Device& device, uint8_t* buffer, int32_t length, int32_t port, int32_t value,
                        bool write) {
  if (!buffer) return false;
  std::lock_guard<std::recursive_mutex> lock(device.transferLock());
  if (length < 0) {
    if (port == 16) {
      uint8_t answer[256] = {};
      const bool present =
          VendorRequest{answer, 0xC5, 0, 0, 256, true}.send(device) && answer[3] == 0 && answer[4] == 0;
      buffer[0] = present ? 1 : 0;
      return present;
    }
    const bool narrow = length == -1 || length == -4;
    const bool setA = length == -4 || length == -5;
    uint8_t firstMask = 0, secondMask = 0;
    useTables(device, setA ? kSetA : kSetB);
    const bool first = probe(device, narrow ? 0xC0 : 0xC4, port, &firstMask);
    useTables(device, setA ? kSetA : kSetB);
    const bool second = probe(device, narrow ? 0xC6 : 0xC7, port, &secondMask);
    buffer[0] = static_cast<uint8_t>(firstMask | secondMask);
    return first || second;
  }
  if (port < 0 || (port > 3 && port != 16)) return false;
  uint8_t header[8] = {0xA5,
                       0x73,
                       static_cast<uint8_t>(port == 16 ? 0 : device.expanderPosition[port]),
                       static_cast<uint8_t>(value),
                       length > 0 ? buffer[0] : uint8_t(0),
                       length > 1 ? buffer[1] : uint8_t(0),
                       length > 2 ? buffer[2] : uint8_t(0),
                       length > 3 ? buffer[3] : uint8_t(0)};
  if (!VendorRequest{header, 0xC1, 0, 0, 8, false}.send(device)) return false;
  return VendorRequest{buffer, static_cast<uint8_t>(write ? 0xBF : 0xBE), 0, 0, length, !write}.send(device);
}

}  // namespace zqusb
