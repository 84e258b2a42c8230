#pragma once

#include <QString>
#include <QtGlobal>

// Threshold presets named after the supply voltage of the bus. Each list of
// names ends with a null string; the values are millivolts in the same order.
extern const QString ThresPresetsStandard[];
extern const qint32 ThresPresetsStandardValues[];
extern const QString ThresPresetsFull[];
extern const qint32 ThresPresetsFullValues[];
extern const QString ThresPresetsLow2[];
extern const qint32 ThresPresetsLow2Values[];
