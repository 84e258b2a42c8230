#include "widgets/UiChoiceLists.h"

const char* const UiLanguageCodes[4] = {"en", "zh_TW", "zh_CN", ""};

const PaTimeUnit PaTimeUnits[5] = {{"ns", 1000000000LL, 3},
                                   {"us", 1000000000000LL, 3},
                                   {"ms", 1000000000000000LL, 3},
                                   {"s", 0, 0},
                                   {"", 0, 0}};

const char FileNameForbiddenChars[] = "\\/:?*\"<>|";

const char* const ClauseItemLabels[4] = {"State", "State", "Counter", "Timer"};
const char* const ClauseItemTitles[4] = {"Event", "Event", "Counter Setting", "Timer Setting"};

const char* const SignButtonTexts[2] = {"+\n-", "-\n+"};

const char* const ChipEnableCombinations[17] = {" ",   "1",     "2",     "1,2",     "3",   "1,3",
                                                "2,3", "1,2,3", "4",     "1,4",     "2,4", "1,2,4",
                                                "3,4", "1,3,4", "2,3,4", "1,2,3,4", " "};

const char* const TimeUnitSuffixes[2] = {" ms", " us"};

const char* const DsoStackUseV2Key = "DsoStack/UseV2";
const char* const DsoStackLogEnabledKey = "DsoStack/LogEnabled";
