#pragma once

#include <QString>
#include <QtGlobal>

// How report cells print numbers: the column's value format chooses the
// digits, and flag bits carried beside the value decorate the text. The
// report table and the search use the same texts, so a search finds what
// the table shows.

// value printed by format (6 "%02X", 7 and 9 "%04X", 8 "%08X" or "%02X"
// for match kind 3, 11 "%X", 14 "%06X", others decimal).
QString FormatColumnNumber(quint32 valueFormat, quint32 matchKind, quint64 value);

// "[" before the text for flag bit 1, "*" after it for bit 0, then "]" for bit 2.
QString DecorateValueText(const QString& text, int flags);
