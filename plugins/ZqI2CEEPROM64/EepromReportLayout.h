#pragma once

#include <string>
#include <vector>

#include "DecoderPluginApi.h"

namespace i2ceeprom {

// The columns of the decode report for the addressing and width settings:
// the titles after the clock column and where each kind of cell goes
// (-1: the layout has no such column).
struct ReportLayout {
  enum Kind { kControlWord, kControlHighLow, k7BitWord, k7BitHighLow, k8BitWord, k8BitHighLow, k24LCS };
  Kind kind = kControlWord;
  std::vector<std::string> titles;
  int data = 0;
  int readWrite = -1;
  int high = -1;
  int low = -1;
  int word = -1;
  int ascii = 0;
};

// Widths the settings cannot hold (above 7) report their bytes as plain
// data under the one-byte word-address layout.
ReportLayout LayoutOf(const _PLUGINCFG* cfg);

// "Clock" and the titles, separated by commas.
std::string ColumnList(const _PLUGINCFG* cfg);

// The published report column widths (after the clock column, ended by 0),
// changed in place for the layout of cfg.
void UpdateColumnWidths(const _PLUGINCFG* cfg, int32_t* widths);
constexpr int kColumnWidthCount = 32;
extern const int32_t kInitialColumnWidths[kColumnWidthCount];

}  // namespace i2ceeprom
