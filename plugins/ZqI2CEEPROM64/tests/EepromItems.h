#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Items of a decode as short texts, for comparing whole item lists:
// S Sr CC:x CS:x OE:x CMD:x A7:xx W8:xx R8:xx W R A N WA:xx HI:xx LO:xx
// ID:xx D:xx U P I.
inline std::string EepromItemName(uint32_t word) {
  char text[32];
  const uint32_t low = word & 0xFF;
  auto with = [&](const char* name) {
    std::snprintf(text, sizeof text, "%s:%02X", name, low);
    return std::string(text);
  };
  switch (word & 0xFFFFFF00u) {
    case 0x40000000u:
      return (word & 1) ? "Sr" : "S";
    case 0x80000000u:
      return with("CC");
    case 0x00200000u:
      return with("CS");
    case 0x00400000u:
      return with("OE");
    case 0x00010000u:
      return with("CMD");
    case 0x00000200u:
      return with("A7");
    case 0x04000100u:
      return with("W8");
    case 0x02000100u:
      return with("R8");
    case 0x04000000u:
      return "W";
    case 0x02000000u:
      return "R";
    case 0x08000000u:
      return "A";
    case 0x00100000u:
      return "N";
    case 0x00001000u:
      return with("WA");
    case 0x00002000u:
      return with("HI");
    case 0x00004000u:
      return with("LO");
    case 0x00800000u:
      return with("ID");
    case 0x00020000u:
      return with("D");
    case 0x10000000u:
      return "U";
    case 0x00000000u:
      return "P";
    case 0x20000000u:
      return "I";
    default:
      return std::to_string(word);
  }
}

inline std::string JoinItems(const int32_t* values, int64_t count) {
  std::string text;
  for (int64_t i = 0; i < count; ++i) text += (i ? " " : "") + EepromItemName(uint32_t(values[i]));
  return text;
}
