#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eSPITables.h"

// An address filter of the eSPI decoder: up to ten conditions, each a
// command or cycle-type selection with an address comparison, and one match
// option (show or hide what matches). Stored as the plain concatenation of
// 24-byte little-endian records in "LA/eSPI/eSPI_Filter<n>.bin" under the
// host's base folder.
namespace espi {

enum Compare : uint8_t { kEqual, kNotEqual, kGreater, kLess, kInRange, kNotInRange };
constexpr int kCompareCount = 6;
constexpr int kMaxFilterRecords = 10;
constexpr int kFilterRecordSize = 24;
constexpr int kFilterFileCount = 10;

struct eSPIFilterRecord {
  uint8_t show = 1;  // 1 show the matches, 0 hide them
  uint8_t compare = kEqual;
  uint16_t selection = 0;
  uint64_t address1 = 0;
  uint64_t address2 = 0;

  void ToBytes(uint8_t out[kFilterRecordSize]) const;
  static eSPIFilterRecord FromBytes(const uint8_t in[kFilterRecordSize]);
};

const char* CompareText(int compare);

// The file of filter number (0-9) for the protocol; empty when the host
// named no base folder.
std::string FilterFilePath(int number, const char* protocol);

// Reads up to ten whole records. False when the file cannot be opened.
// Records of a damaged file (selection above 33, comparison above 5) are
// skipped.
bool LoadAddressFilter(const std::string& path, std::vector<eSPIFilterRecord>& records);
bool LoadAddressFilter(int number, const char* protocol, std::vector<eSPIFilterRecord>& records);
// Creates the folders as needed and writes the records with the match
// option in every one. False when the file cannot be written.
bool SaveAddressFilter(const std::string& path, const std::vector<eSPIFilterRecord>& records, bool show);

// Hexadecimal digits from the start, up to "h"/"H", the end or 16
// characters; any other character ends the number as well.
uint64_t ParseAddressText(const std::string& text);

// Whether one transaction matches any condition. bits is the width of the
// transaction's address (0 when it has none, address 0).
bool FilterMatches(const std::vector<eSPIFilterRecord>& records, const eSPIOpcode* opcode,
                   const eSPICycleType* cycle, uint64_t address, int bits);

}  // namespace espi
