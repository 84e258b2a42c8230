#pragma once

#include <cstdint>

// One resource a legacy VISA driver tried while connecting, for the connect
// report shown when the connect fails.
struct DsoConnectReportEntry {
  uint32_t session;    // 0 when none was opened
  int32_t status;      // VISA status of the last call for this resource
  uint8_t fromSearch;  // 1: listed by a search; 0: an address the user gave
  char resource[256];
  char identity[4096];
};
