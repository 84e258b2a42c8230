#pragma once

#include <QString>
#include <QVariant>

// Values of the 27 options (EnvSettingTable) kept in EnvSettings.zqr under
// the document folder, served by index from a process-wide cache that the
// first lookup fills.

// Path of EnvSettings.zqr; empty when there is no document folder.
QString EnvSettingsFilePath();

// The option's value: int for the integer rows (limited to the row's range),
// QString for the directory row; bool false for an index outside 0..26 or
// without a document folder; an invalid QVariant when the file is unusable.
QVariant ReadEnvSettingsFile(int index);
QVariant GetEnvSetting(int index);

// Writes the value as an integer and updates the cache; false for a bad
// index or when the file cannot be written.
bool WriteEnvSetting(int index, int value);

// Rebuilds the cache from the file (after the Options dialog, or when the
// working directory was changed).
void LoadEnvSettingCache();
