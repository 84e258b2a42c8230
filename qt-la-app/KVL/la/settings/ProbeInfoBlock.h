#pragma once
// The 264-byte probe information the device reports (information item 14):
// a device probe code and a name per pod slot, and a second text per slot.
#include <QString>
#include <cstdint>
#include <cstring>

#include "trigger/record/LeBytes.h"

struct ProbeInfoBlock {
  static constexpr int kSize = 264;
  static constexpr int kCodesOffset = 0;
  static constexpr int kNamesOffset = 8;
  static constexpr int kNameSize = 16;
  static constexpr int kSecondTextsOffset = 136;
  static constexpr int kSecondTextSize = 32;

  uint8_t bytes[kSize];

  void Clear() { std::memset(bytes, 0, sizeof bytes); }
  int16_t deviceCode(int slot) const { return int16_t(LeBytes::Get16(bytes + kCodesOffset + 2 * slot)); }
  void setDeviceCode(int slot, int16_t code) {
    LeBytes::Put16(bytes + kCodesOffset + 2 * slot, uint16_t(code));
  }
  QString name(int slot) const { return Text(kNamesOffset + kNameSize * slot, kNameSize); }
  QString secondText(int slot) const {
    return Text(kSecondTextsOffset + kSecondTextSize * slot, kSecondTextSize);
  }
  void setName(int slot, const char* text) { Put(kNamesOffset + kNameSize * slot, kNameSize, text); }
  void setSecondText(int slot, const char* text) {
    Put(kSecondTextsOffset + kSecondTextSize * slot, kSecondTextSize, text);
  }

 private:
  // Latin-1, NUL-padded, and never read past its field.
  QString Text(int offset, int size) const {
    const char* p = reinterpret_cast<const char*>(bytes + offset);
    return QString::fromLatin1(p, int(strnlen(p, size_t(size))));
  }
  void Put(int offset, int size, const char* text) {
    std::memset(bytes + offset, 0, size_t(size));
    std::memcpy(bytes + offset, text, std::min(std::strlen(text), size_t(size)));
  }
};
static_assert(sizeof(ProbeInfoBlock) == 264, "ProbeInfoBlock is 264 bytes");
static_assert(ProbeInfoBlock::kSecondTextsOffset + 4 * ProbeInfoBlock::kSecondTextSize ==
                  ProbeInfoBlock::kSize,
              "the second texts end the block");
