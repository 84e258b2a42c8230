#pragma once

#include <cstdint>

// The oscilloscope brands the link drives, with the VISA libraries to try
// (the brands' Windows names; VisaLibraryFiles maps them to files here) and
// the connection kinds each allows. Brand codes: 1 the maker's own, 2
// Agilent, 3 GW Instek, 4 HAMEG, 5 Keysight, 6 LeCroy, 7 Rohde & Schwarz,
// 8 Tektronix.
struct DsoBrandInfo {
  int32_t code;
  const char* name;
  uint32_t allowedKinds;  // bit k - 1 for kind k
  int32_t defaultKind;
  int32_t family;                // Agilent and Keysight share one
  const char* const* libraries;  // null-terminated, in the order to try
  uint8_t flag;
  uint8_t serialFallback;  // after an empty USB search, try serial resources
};

// The eight rows; count receives 8 when given.
const DsoBrandInfo* DsoBrandTable(int* count = nullptr);

// The row of a brand code, or null.
const DsoBrandInfo* FindDsoBrand(int code);

// kind when the brand allows it (1 to 6 only), else the brand's default
// kind; 0 for a code not in the table.
int ResolveConnectionKind(int code, int kind);
