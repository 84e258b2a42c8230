#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

// Settings of the firmware pack format: the pack cipher's key and initial
// counter block, the name mask of the older format, and where the override
// list and its log live. Each has a built-in default and may be replaced by
// an environment variable, so that packs made with other values can be read.
// Header-only because the stand-in pack writer must use the same values.
namespace fwpack {

struct CipherSettings {
  std::array<uint8_t, 16> key;
  std::array<uint8_t, 16> counter;
  uint8_t nameMask;
};

namespace detail {

inline bool parseHex(const char* text, uint8_t* out, size_t bytes) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < bytes; ++i) {
    const int hi = nibble(text[2 * i]);
    const int lo = hi < 0 ? -1 : nibble(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = uint8_t(hi << 4 | lo);
  }
  return text[2 * bytes] == '\0';
}

// A malformed value is ignored (the default stays): a typo must not turn
// every pack into garbage silently, and the default is what the packs use.
template <size_t N>
inline void overrideFromEnvironment(const char* name, std::array<uint8_t, N>& value) {
  const char* text = std::getenv(name);
  std::array<uint8_t, N> parsed{};
  if (text && parseHex(text, parsed.data(), N)) value = parsed;
}

}  // namespace detail

// QRX_FWPACK_KEY and QRX_FWPACK_IV: 32 hexadecimal digits each;
// QRX_FWPACK_NAME_MASK: 2 hexadecimal digits.
inline CipherSettings cipherSettings() {
  CipherSettings s{
      {0x51, 0x52, 0x58, 0x2D, 0x46, 0x57, 0x50, 0x61, 0x63, 0x6B, 0x2D, 0x4B, 0x65, 0x79, 0x30, 0x31},
      {0xC3, 0x1F, 0x7A, 0x92, 0x04, 0x5E, 0xB8, 0x66, 0x2D, 0xE1, 0x90, 0x37, 0x00, 0x00, 0x00, 0x00},
      0xA5};
  detail::overrideFromEnvironment("QRX_FWPACK_KEY", s.key);
  detail::overrideFromEnvironment("QRX_FWPACK_IV", s.counter);
  std::array<uint8_t, 1> mask{s.nameMask};
  detail::overrideFromEnvironment("QRX_FWPACK_NAME_MASK", mask);
  s.nameMask = mask[0];
  return s;
}

// The per-user settings folder of the firmware tools:
// $XDG_CONFIG_HOME/Telvo/QRX, else $HOME/.config/Telvo/QRX. Empty when
// neither variable is set (the override list is then off).
inline std::string userSettingsFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    return std::string(xdg) + "/Telvo/QRX";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::string(home) + "/.config/Telvo/QRX";
  return {};
}

// QRX_FW_PATCH_LIST and QRX_FW_PATCH_LOG replace the two paths.
inline std::string overrideListPath() {
  if (const char* path = std::getenv("QRX_FW_PATCH_LIST"); path && *path) return path;
  const std::string folder = userSettingsFolder();
  return folder.empty() ? std::string() : folder + "/FWPatchList.txt";
}
inline std::string overrideLogPath() {
  if (const char* path = std::getenv("QRX_FW_PATCH_LOG"); path && *path) return path;
  const std::string folder = userSettingsFolder();
  return folder.empty() ? std::string() : folder + "/FWPatchLog.txt";
}

}  // namespace fwpack
