#pragma once

#include <cstdint>

// Which model codes each product family serves. A process registers the
// family it serves; the device table then shows only that family's models.
// Key 13 means all families and has no row.
namespace zqusb {

class ProductFamilyTable {
 public:
  static constexpr int32_t kAllFamilies = 13;

  static bool hasFamily(int32_t key);
  static bool familyHasModel(int32_t key, int32_t modelCode);
};

}  // namespace zqusb
