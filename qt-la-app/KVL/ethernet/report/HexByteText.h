#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Short byte lists as hexadecimal text and back ("1A 2B 3C"), and
// multi-byte register values read most significant byte first. The SMBus
// settings edit byte lists with the first two; register field texts read
// their values with the third.

// Parses up to the first 8 blank-separated items of text as hexadecimal
// bytes (low 8 bits kept) into values, which must hold 8 ints; an item
// that is not hexadecimal is skipped but counts toward the 8. count is 0
// when values is null.
void ParseHexByteList(const QString& text, int* values, int* count);

// The low 8 bits of the first min(count, 8) values in upper-case
// hexadecimal without leading zeros, joined by one blank; empty for a null
// pointer or a count below 1.
QString FormatHexByteList(const int* values, int count);

// The first n bytes (fewer when bytes is shorter) taken most significant
// first; only the last 8 of them fit. 0 for n <= 0 or no bytes.
quint64 BigEndianValue(const QByteArray& bytes, int n);
