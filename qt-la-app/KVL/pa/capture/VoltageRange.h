#pragma once

#include <QtGlobal>

// The supply-voltage window of a voltage-drop trigger as the protocol
// settings dialogs keep it, in 10 mV units. The rail index is 0-based.
struct VoltageRange {
  qint32 lower;
  qint32 upper;
  qint32 alternateLower;
  qint32 alternateUpper;
  qint32 scaleMinimum;
  qint32 scaleMaximum;
  qint32 railIndex;
};

static_assert(sizeof(VoltageRange) == 28, "voltage range is seven int32 fields");
