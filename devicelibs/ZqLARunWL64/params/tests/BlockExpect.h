#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

// Expected device images written as "the image as it was, with these bytes
// changed": a table row names only the bytes its operation should touch,
// and the comparison covers the whole image, so a stray write anywhere
// else fails the row as well.
namespace blockexpect {

struct Patch {
  std::size_t at;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> Le16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
inline std::vector<uint8_t> Le32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
inline std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) out.push_back(static_cast<uint8_t>(b));
  return out;
}
inline std::vector<uint8_t> Repeat(uint8_t value, std::size_t count) {
  return std::vector<uint8_t>(count, value);
}

inline std::vector<uint8_t> Patched(std::vector<uint8_t> base, const std::vector<Patch>& patches) {
  for (const Patch& p : patches) {
    for (std::size_t i = 0; i < p.bytes.size(); ++i) base.at(p.at + i) = p.bytes[i];
  }
  return base;
}

// The differing bytes as "offset: expected/actual" lines, empty when equal.
inline std::string Differences(const std::vector<uint8_t>& expected, const uint8_t* actual,
                               std::size_t size) {
  std::string out;
  if (expected.size() != size) return "size differs";
  for (std::size_t i = 0; i < size; ++i) {
    if (expected[i] != actual[i]) {
      char line[80];
      std::snprintf(line, sizeof line, "\n  byte %zu: expected %02X, got %02X", i, expected[i], actual[i]);
      out += line;
    }
  }
  return out;
}

}  // namespace blockexpect
