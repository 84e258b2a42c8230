#include "ModelLookups.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "ModelTable.h"

namespace modellookups {
namespace {

struct RateEntry {
  uint32_t baseId;
  int rate;  // units of 100 MHz
};

// Capture-mode firmware and their highest rates. Old-style ids cover the
// base and its rate variants; grouped ids are the base of a block of 50.
const RateEntry kFirmwareRates[] = {
    {19, 40},        {21, 40},        {22, 40},        {200, 8},        {300, 10},       {1000, 20},
    {1300, 24},      {2230, 40},      {0x1200000, 8},  {0x1300000, 10}, {0x220012C, 20}, {0x3100514, 24},
    {0x4100000, 40}, {0x5100000, 40}, {0x5100100, 40}, {0x5100200, 40}, {0x5100400, 40},
};

// Old-style ids (after the rate key of IsDoubleRateFirmware) and grouped
// bases whose firmware runs at double rate.
const uint32_t kDoubleRate[] = {
    201,  202,  203,       204,       251,       254,       506,       301,       302,       303,  304,
    351,  354,  606,       1001,      1002,      1003,      1004,      1051,      1054,      1306, 1301,
    1302, 1303, 1304,      1351,      1354,      1606,      2231,      2232,      2233,      2234, 2281,
    2284, 2536, 0x1200000, 0x1300000, 0x2200100, 0x3100500, 0x4100000, 0x4100100, 0x4100200,
};
static_assert(std::size(kDoubleRate) == 42, "42 double-rate ids");

const uint32_t kDoubleRatePacket[] = {
    0x5100000, 0x5100100, 0x5100200, 0x5100300, 0x5100400,
    0x5100500, 0x5100600, 0x5100700, 0x5100800, 0x5100900,
};
static_assert(std::size(kDoubleRatePacket) == 10, "10 double-rate ids of the packet model");

struct ProductLine {
  uint32_t first;
  uint32_t last;
  const char* name;
};
const ProductLine kProductLines[] = {
    {100, 199, "TLA-1000"}, {200, 269, "TLA-2000"}, {270, 299, "TLA-2700"},
    {300, 399, "TVN-3000"}, {400, 599, "TMS-4000"}, {600, 699, "TPX-6000"},
};

bool contains(const uint32_t* begin, const uint32_t* end, uint32_t id) {
  return std::find(begin, end, id) != end;
}

const RateEntry* findOldStyle(uint32_t id) {
  if (id >= 2730 && id <= 3091) id -= 500;
  for (const RateEntry& e : kFirmwareRates) {
    const uint32_t b = e.baseId;
    if (b >= 0x10000) continue;
    if ((id >= b && id <= b + 9) || (id >= b + 7000 && id <= b + 7005) ||
        (e.rate > 23 && (id == b + 51 || id == b + 55)))
      return &e;
  }
  return nullptr;
}

const RateEntry* findBase(uint32_t base) {
  for (const RateEntry& e : kFirmwareRates)
    if (e.baseId == base) return &e;
  return nullptr;
}

int rateOffset(uint64_t rate) {
  switch (rate) {
    case 250000000:
      return 4;
    case 300000000:
      return 54;
    case 333000000:
      return 306;
    case 500000000:
      return 3;
    case 1000000000:
      return 2;
    case 2000000000:
      return 1;
    case 2400000000:
      return 51;
    default:
      return 0;
  }
}

}  // namespace

int ModelDefaultRate(uint32_t modelCode) {
  if (modelCode >= 100 && modelCode <= 199) return 8;
  if (modelCode >= 200 && modelCode <= 219) return 10;
  if (modelCode >= 220 && modelCode <= 299) return 20;
  if (modelCode >= 400 && modelCode <= 699) return 40;
  return 24;
}

int GetFirmwareMaxRate(uint32_t id, uint32_t modelCode) {
  const int modelRate = ModelDefaultRate(modelCode);
  if (id == kNoFirmware) return 2;
  const RateEntry* entry = nullptr;
  if (id < 0x10000)
    entry = findOldStyle(id);
  else if (modelCode == 600)
    entry = findBase(id & ~0xFFu);
  else
    entry = findBase((id & 0xFFFF0000u) + (id & 0xFFFF) / 50 * 50);
  return entry ? std::min(entry->rate, modelRate) : 2;
}

bool IsDoubleRateFirmware(uint32_t id, uint64_t rate, uint32_t modelCode) {
  if (id < 0x10000) {
    uint32_t key = id;
    if (rate > 200000000) key = (id == 1354 || id == 8354 ? 1300 : id / 10 * 10) + uint32_t(rateOffset(rate));
    return contains(std::begin(kDoubleRate), std::end(kDoubleRate), key) ||
           (key >= 7000 && contains(std::begin(kDoubleRate), std::end(kDoubleRate), key - 7000));
  }
  if (modelCode == 600)
    return contains(std::begin(kDoubleRatePacket), std::end(kDoubleRatePacket), id & ~0xFFu);
  return contains(std::begin(kDoubleRate), std::end(kDoubleRate), id & ~0xFFu);
}

bool GetProductLineName(uint32_t modelCode, char* out, int size) {
  const char* name = "Logic Analyzer";
  bool known = false;
  for (const ProductLine& line : kProductLines) {
    if (modelCode >= line.first && modelCode <= line.last) {
      name = line.name;
      known = true;
    }
  }
  if (out && size > 0) std::snprintf(out, size_t(size), "%s", name);
  return known;
}

bool GetModelNumber(uint32_t modelCode, uint32_t* out) {
  for (int family = 0; family <= 12; ++family) {
    if (FindModelRecord(family, modelCode)) {
      // Family in the high half, model code in the low half.
      if (out) *out = uint32_t(family) << 16 | modelCode;
      return true;
    }
  }
  if (out) *out = 0;
  return false;
}

}  // namespace modellookups
