#pragma once

#include <cstdint>

// The 27 user options ("Options"). The index of a row is the identity of an
// option everywhere in the program; callers pass literal indexes.
enum EnvSettingType : int32_t {
  EnvSettingCheckBox = 0,    // stored 0 off, other values on
  EnvSettingSpinBox = 1,     // integer limited to minimum..maximum
  EnvSettingChoice = 2,      // index into choices
  EnvSettingFontFamily = 3,  // family name text, default "Arial"
  EnvSettingSlider = 4,      // integer limited to minimum..maximum
  EnvSettingDirectory = 5,   // path of an existing folder
};

struct EnvSettingEntry {
  char key[64];          // entry key in EnvSettings.zqr and the dialog's row label
  int32_t type;          // EnvSettingType
  int32_t defaultValue;  // integer types only
  int32_t minimum;       // minimum == maximum: no range
  int32_t maximum;
  const char* const* choices;  // null-terminated list of a choice row, else null
};

constexpr int EnvSettingCount = 27;
extern const EnvSettingEntry EnvSettingTable[EnvSettingCount];

// Indexes the program core reads by name.
constexpr int EnvWorkingDirectory = 1;
constexpr int EnvLoadLastEnvironment = 4;
