#include "trigger/clause/cTrigState.h"

#include "trigger/record/LaTrigRecord.h"

namespace {
uint8_t Nibble(int state) { return uint8_t((state + 1) & 0x0F); }
}  // namespace

void cTrigState::ConvertState(bool encode, LaTrigRecord* r) {
  if (!r) return;
  if (index < 8) {
    uint8_t* e = r->stateEntry(index);
    uint16_t word = LeBytes::Get16(e + 1);
    if (encode) {
      if (objectMask == 0) return;
      e[0] = uint8_t(objectMask);
      word = uint16_t((word & ~0x00F0) | (Nibble(next) << 4) | 0x3000);
      LeBytes::Put16(e + 1, word);
      e[6] = uint8_t((e[6] & 0xF0) | Nibble(elseState));
    } else {
      next = ((word >> 4) & 0x0F) - 1;
      elseState = (e[6] & 0x0F) - 1;
    }
    return;
  }
  // Only states 8 and 9 have counter-state entries; a higher state has no
  // room in the clause section (the bytes after them are counter values).
  if (index > 9) return;
  uint8_t* e = r->counterStateEntry(index - 8);
  if (encode) {
    if (objectMask == 0) return;
    e[0] = uint8_t(Nibble(next) | (Nibble(elseState) << 4));
    e[1] |= 0x18;
  } else {
    next = (e[0] & 0x0F) - 1;
    elseState = (e[0] >> 4) - 1;
  }
}

void cTrigState::CopyStateFrom(int target, LaTrigRecord* r) {
  if (!r || target < 0 || target >= 8 || index < 0 || index >= 8) return;
  uint8_t* t = r->stateEntry(target);
  const uint8_t* s = r->stateEntry(index);
  const uint16_t targetWord = LeBytes::Get16(t + 1);
  if ((targetWord & 0x0003) != 0 || t[3] != 0) return;
  t[3] = s[0];
  const uint16_t sourceWord = LeBytes::Get16(s + 1);
  const uint16_t kept = sourceWord & (0x000F | 0x0100 | 0x0400 | 0x0800 | 0x4000 | 0x8000);
  LeBytes::Put16(t + 4, uint16_t(kept | (Nibble(next) << 4) | 0x3000));
}

void cTrigState::StoreObjFlags(const int* counterResets, LaTrigRecord* r) {
  if (!r || !counterResets) return;
  for (int i = 0; i < 10; ++i) {
    const int v = counterResets[i];
    if (i < 8) {
      uint8_t* e = r->stateEntry(i);
      uint16_t w = LeBytes::Get16(e + 1) & ~0xC000;
      if (v & 0x001) w |= 0x4000;
      if (v & 0x100) w |= 0x8000;
      LeBytes::Put16(e + 1, w);
    } else {
      uint8_t* e = r->counterStateEntry(i - 8);
      e[1] = uint8_t((e[1] & ~0x60) | ((v & 0x001) ? 0x20 : 0) | ((v & 0x100) ? 0x40 : 0));
    }
  }
}

void cTrigState::LoadObjFlags(int* counterResets, const LaTrigRecord* r) {
  if (!r || !counterResets) return;
  for (int i = 0; i < 10; ++i) {
    if (i < 8) {
      const uint16_t w = LeBytes::Get16(r->stateEntry(i) + 1);
      counterResets[i] = ((w >> 14) & 1) | (((w >> 15) & 1) << 8);
    } else {
      const uint8_t b = r->counterStateEntry(i - 8)[1];
      counterResets[i] = ((b >> 5) & 1) | (((b >> 6) & 1) << 8);
    }
  }
}
