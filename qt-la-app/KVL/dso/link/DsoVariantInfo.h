#pragma once

#include <cstdint>

// One model line (command-tree variant) of a brand's oscilloscopes.
struct DsoVariantInfo {
  int32_t value;
  const char* label;
  const char* description;  // shown as a tool tip
};
