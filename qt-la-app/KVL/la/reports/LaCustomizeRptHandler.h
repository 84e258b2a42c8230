#pragma once

#include <vector>

#include "la/reports/CustomizeFetchEntry.h"

class WaveformArea;

// The items a customized report can combine, as the page's fetch list
// keeps them between the fetch commands: the report columns of every bound
// decoder and every channel or bus label, in the order of the labels.
struct LaCustomizeFetchList {
  std::vector<CustomizeFetchEntry> entries;
  int selected = 0;  // items selected since the list was built or cleared
};

class LaCustomizeRptHandler {
 public:
  // A decoder label gives one entry per column of its report after the
  // time column; a channel or bus label one whole-label entry.
  static LaCustomizeFetchList BuildFetchList(WaveformArea* area);
};
