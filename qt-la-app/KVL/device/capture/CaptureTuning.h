#pragma once

#include <QtGlobal>

// The 180-byte channel tuning block of a capture: eleven 16-byte entries,
// each with two adjustable signed 32-bit delays at entry bytes 4 and 12,
// then one 32-bit word.
constexpr int kCaptureTuningBytes = 180;

// Copies the block; then at 2 GHz and above with highAdjust every delay
// whose low byte is 4 to 254 is lowered by 4, otherwise with lowAdjust
// every delay whose low byte is 36 to 254. Returns dst.
quint8* CopyCaptureSettingsAdjusted(quint8* dst, const quint8* src, quint64 sampleRate, bool lowAdjust,
                                    bool highAdjust);

// Reads device information item 19 of the slot into the program-wide
// maximum record length (kept when the device does not answer).
void QueryMaxRecordLength(int slot);
qint32 GetMaxRecordLength();
