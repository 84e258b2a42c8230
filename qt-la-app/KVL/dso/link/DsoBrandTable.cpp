#include "dso/link/DsoBrandTable.h"

namespace {

const char* const kTelvoLibraries[] = {"ZqVisa64.dll", "ZqVisa.DLL", nullptr};
const char* const kTektronixLibraries[] = {"tkVISA64.dll", "tkVisa32.dll", "VISA32.DLL", nullptr};
const char* const kKeysightLibraries[] = {"ktvisa32.dll", "AGVISA32.DLL", "VISA32.DLL", nullptr};
const char* const kVisa32Only[] = {"VISA32.DLL", nullptr};
const char* const kNoLibraries[] = {nullptr};

constexpr uint32_t bit(int kind) { return 1u << (kind - 1); }

const DsoBrandInfo kBrands[] = {
    {1, "Telvo", bit(6), 6, 1, kTelvoLibraries, 1, 0},
    {8, "Tektronix", bit(1) | bit(2), 1, 2, kTektronixLibraries, 1, 1},
    {2, "Agilent", bit(1) | bit(2), 1, 3, kKeysightLibraries, 1, 0},
    {5, "Keysight", bit(1) | bit(2), 1, 3, kKeysightLibraries, 1, 0},
    {6, "LeCroy", bit(1) | bit(2), 1, 4, kVisa32Only, 1, 0},
    {4, "HAMEG", bit(1) | bit(2), 1, 5, kVisa32Only, 1, 1},
    {7, "Rohde & Schwarz", bit(1) | bit(2), 2, 6, kVisa32Only, 1, 1},
    {3, "GwInstek", bit(5), 5, 7, kNoLibraries, 1, 0},
};

}  // namespace

const DsoBrandInfo* DsoBrandTable(int* count) {
  if (count) *count = static_cast<int>(sizeof(kBrands) / sizeof(kBrands[0]));
  return kBrands;
}

const DsoBrandInfo* FindDsoBrand(int code) {
  for (const DsoBrandInfo& brand : kBrands)
    if (brand.code == code) return &brand;
  return nullptr;
}

int ResolveConnectionKind(int code, int kind) {
  const DsoBrandInfo* brand = FindDsoBrand(code);
  if (!brand) return 0;
  if (kind >= 1 && kind <= 6 && (brand->allowedKinds & (1u << (kind - 1)))) return kind;
  return brand->defaultKind;
}
