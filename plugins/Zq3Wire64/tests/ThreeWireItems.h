#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Item words of a decode as eight hexadecimal digits, separated by blanks.
inline std::string JoinWords(const uint32_t* words, int64_t count) {
  std::string text;
  for (int64_t i = 0; i < count; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "%s%08X", i ? " " : "", words[i]);
    text += word;
  }
  return text;
}
