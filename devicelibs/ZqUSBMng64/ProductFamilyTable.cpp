#include "ProductFamilyTable.h"

namespace zqusb {
namespace {

struct FamilyRow {
  int32_t bootProductId;
  int32_t key;
  int32_t models[32];  // ends with 0
};

// The maker's model codes per family; a row with boot product id 256 ends
// the table, and for a key the first row counts.
constexpr FamilyRow kRows[] = {
    {0x0053, 0, {100, 101, 102, 103, 104, 105, 110, 120, 130, 131, 132, 140, 0}},
    {0x0180, 1, {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,
                 213, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 0}},
    {0x0180, 2, {230, 231, 232, 233, 240, 241, 242, 250, 251, 252, 260, 0}},
    {0x0300, 3, {300, 301, 302, 310, 311, 312, 313, 320, 330, 333, 0}},
    {0x0500, 4, {400, 401, 402, 403, 404, 410, 411, 0}},
    {0x0380, 6, {500, 501, 502, 503, 0}},
    {0x0381, 7, {510, 511, 512, 513, 0}},
    {0x0500, 9, {440, 441, 442, 450, 451, 530, 0}},
    {0x0600, 11, {600, 0}},
    {0x0190, 12, {700, 701, 702, 0}},
    {0x0190, 12, {703, 0}},
    {0x0100, 1, {214, 0}},
    {256, 0, {0}},
};

const FamilyRow* rowFor(int32_t key) {
  for (const FamilyRow& row : kRows) {
    if (row.bootProductId == 256) break;
    if (row.key == key) return &row;
  }
  return nullptr;
}

}  // namespace

bool ProductFamilyTable::hasFamily(int32_t key) { return rowFor(key) != nullptr; }

bool ProductFamilyTable::familyHasModel(int32_t key, int32_t modelCode) {
  const FamilyRow* row = rowFor(key);
  if (!row) return false;
  for (int i = 0; i < 32 && row->models[i] != 0; ++i)
    if (row->models[i] == modelCode) return true;
  return false;
}

}  // namespace zqusb
