#include "la/ProtocolSelection.h"

namespace {

struct RateOffset {
  uint64_t rate;
  uint32_t offset;
  bool withOption;  // the option flag adds 1 and sets the mask-half flag
};

// Ids with a group part.
constexpr RateOffset kGroupedRates[] = {
    {250000000, 1, false}, {300000000, 6, false},  {333000000, 9, false},  {400000000, 10, false},
    {500000000, 2, false}, {800000000, 11, false}, {1000000000, 3, false}, {2000000000, 4, true},
    {2400000000, 7, true}, {4000000000, 12, true}, {4800000000, 13, true},
};

// Plain ids; the 2 GHz class picks its variant by the option flag.
struct PlainOffset {
  uint64_t rate;
  uint32_t offset, optionOffset;
  bool maskHalf;
};
constexpr PlainOffset kPlainRates[] = {
    {250000000, 4, 4, false},   {300000000, 54, 54, false},  {333000000, 6, 6, false},
    {400000000, 6, 6, false},   {500000000, 3, 3, false},    {600000000, 53, 53, false},
    {1000000000, 2, 2, false},  {1200000000, 52, 52, false}, {2000000000, 1, 5, true},
    {2400000000, 51, 55, true}, {4000000000, 8, 8, false},   {4800000000, 9, 9, false},
};

bool keepsGroupedId(uint32_t id) {
  const uint32_t local = id & 0xFFFF;
  return id == 0x210041A || id == 0x210044C || id == 0x210047E || id == 0x2100546 || local % 50 == 15 ||
         local % 50 == 16;
}

bool keepsPlainId(uint32_t id) {
  return id < 300 || id == 850 || id == 860 || id == 2000 || (id >= 2730 && id <= 3090);
}

}  // namespace

uint32_t ApplyStorageMode(uint32_t id, bool storageMode) { return id > 100 && storageMode ? id | 0x80 : id; }

ProtocolSelection SelectProtocolForRate(const ProtocolSelectionInput& in) {
  ProtocolSelection out;
  uint32_t id = in.protocolId;
  const uint32_t group = id & ~0xFFFFu;
  const uint32_t local = id & 0xFFFF;
  if (group != 0) {
    if (!keepsGroupedId(id)) {
      const RateOffset* match = nullptr;
      for (const RateOffset& r : kGroupedRates)
        if (r.rate == in.sampleRateHz) match = &r;
      if (in.packetFamily) {
        id = group + (local & ~0xFFu) + (match ? match->offset : 0);
      } else {
        id = group + local / 50 * 50;
        if (match) {
          id += match->offset;
          if (match->withOption) {
            id += in.option ? 1 : 0;
            out.maskHalfChanged = true;
            out.maskHalf = in.option;
          }
        }
      }
    }
    if (in.storage && !in.packetFamily) id += 30;
  } else {
    if (!keepsPlainId(id)) {
      for (const PlainOffset& r : kPlainRates) {
        if (r.rate != in.sampleRateHz) continue;
        id += in.option ? r.optionOffset : r.offset;
        if (r.maskHalf) {
          out.maskHalfChanged = true;
          out.maskHalf = in.option;
        }
      }
    }
    if (in.storage) id += 7000;
  }
  out.firmwareId = ApplyStorageMode(id, in.storageMode);
  return out;
}
