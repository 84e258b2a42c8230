#pragma once

#include <QtGlobal>

// Choice lists and fixed texts read by dialogs all over the program.

// Index of the user-interface language setting; ends with "". -1 in the
// setting means the system locale is used instead.
extern const char* const UiLanguageCodes[4];

// Unit of a protocol-analyzer duration: the first row whose bound (in
// femtoseconds) exceeds the duration; the bound 0 of "s" ends the search.
struct PaTimeUnit {
  const char* unit;
  qint64 upperBoundFs;
  int digits;
};
extern const PaTimeUnit PaTimeUnits[5];

// Characters refused in a file name by the tuning result save dialog.
extern const char FileNameForbiddenChars[];
// Indexed by the item kind of the state-machine trigger editor.
extern const char* const ClauseItemLabels[4];
extern const char* const ClauseItemTitles[4];
// Two-line captions of the DisplayPort sign buttons, by the button's flag.
extern const char* const SignButtonTexts[2];
// Chip-enable sets of NAND flash records: entry k lists the chips 1..4 whose
// bit is set in k; entries 0 and 16 are a single blank.
extern const char* const ChipEnableCombinations[17];
// Unit suffixes of the NAND flash settings.
extern const char* const TimeUnitSuffixes[2];
// Settings keys of oscilloscope stacking.
extern const char* const DsoStackUseV2Key;
extern const char* const DsoStackLogEnabledKey;
