#include "DMAState.h"

#include <cstdio>
#include <cstring>

namespace zqpkt {

int DMAState::busySlots() const {
  int busy = 0;
  for (int k = 0; k < slotCount(); ++k) busy += slots[k] != 0;
  return busy;
}

bool DMAState::sameAs(const DMAState& other) const {
  return state == other.state && nxt == other.nxt && nak == other.nak && size == other.size &&
         std::memcmp(slots, other.slots, static_cast<size_t>(slotCount())) == 0;
}

std::string DMAState::format() const {
  char text[1024];
  int used = std::snprintf(text, sizeof(text), "STATE: %c, NXT: %02X, NAK: %02X, Size: %02X, Slots[u2]: ",
                           state ? static_cast<char>(state) : '?', nxt, nak, size);
  for (int k = 0; k < slotCount(); ++k) {
    char value[8];
    const int n = std::snprintf(value, sizeof(value), k ? ",%u" : "%u", static_cast<unsigned>(slots[k]));
    if (used + n >= static_cast<int>(sizeof(text))) break;
    std::memcpy(text + used, value, static_cast<size_t>(n) + 1);
    used += n;
  }
  return std::string(text, static_cast<size_t>(used));
}

}  // namespace zqpkt
