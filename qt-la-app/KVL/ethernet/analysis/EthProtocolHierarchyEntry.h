#pragma once

#include <cstdint>

// Counts of one protocol path of the hierarchy; rows begin at 1, 0 is unset.
struct EthProtocolHierarchyEntry {
  int32_t packets = 0;
  int64_t bytes = 0;
  int32_t first_row = 0;
  int32_t last_row = 0;
};
