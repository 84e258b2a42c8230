#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// Quantities become text only through these functions, so that a time, a
// frequency or a voltage reads the same in a tool tip, a report, an export
// and a remote-control answer. All are stateless, thread-safe and independent
// of the user's locale (the decimal separator is always ".").

// Times are picoseconds. d is the number of decimals (0..18, 0..9 for the
// short form); trim drops trailing zeros of the decimals.
QString FormatTimeValue(double ps, unsigned decimals, bool trim);
QString FormatTimeValueShort(double ps, unsigned decimals, bool trim);
QString FormatPsValue(qint64 ps, bool withUnit);
QString FormatTimeStampSeconds(qint64 ps, bool withUnit);
// "ps", "ns", "us", "ms" or "s" for 0..4; empty for any other index.
QString TimeUnitName(int index);

QString FormatFrequency(double hz, int decimals);
QString FormatBitRate(double bitsPerSecond, int decimals);
QString FormatByteSize(qint64 bytes);
QString FormatSizeMbit(qint64 value);
QString FormatSizeMByte(qint64 value);
// ratio 1.0 is 100 %.
QString FormatPercent(double ratio);

// Electrical values in micro units; step > 0 rounds to a multiple of step first.
QString FormatVoltageScaled(double microvolts, int step);
QString FormatCurrent(double microamperes, int step);
// Return only the unit name and scale *value down (toward zero) to that unit.
QString FormatVoltageValue(qint64* microvolts);
QString FormatCurrentValue(qint64* microamperes);
// Writes "1.500V/us" or "250mV/us" into buffer (always terminated when size > 0).
void FormatSlewRate(double mvPerUs, char* buffer, std::size_t size);

// Digital values and channels.
QString BitsToHexString(quint64 value, int bitCount);
QString FormatBitsAsHex(quint64 value, int bitCount);
// flags bit 0: Gray code; kind 0 hex, 1 decimal, 2 octal, 3 binary, 4 character.
QString FormatCharValue(int flags, quint64 value, int radixKind, int bitCount);
QString DsoChannelName(int channelId, bool podB, int groupSize);
QString DsoChannelLabels(int channelId);
