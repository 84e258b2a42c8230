#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// User text with unit suffixes back into numbers. Stateless and independent
// of the user's locale: "." is the only decimal separator accepted.

// The leading number of a text under the C library's atof rules (leading
// blanks skipped, optional sign, digits, fraction and exponent, stops at the
// first character that does not fit; 0 when there is no number), always read
// with "." as decimal separator.
double ParseLeadingNumber(const QByteArray& text);

// Leading number times 1000 ("K"), 1e6 ("M") or 1e9 ("G"), letter case ignored.
qint64 ParseScaledNumber(const QString& text);
// Number of bits of a size text such as "2KB" (16000) or "2Kb" (2000).
qint64 ParseIntegerText(const QString& text);
// Time text ("5 ms", "1.5 US", "200") in picoseconds; false when not a number.
bool ParseTimeText(const QString& text, double* ps);
// The general suffix parser: the first suffix the text ends with selects its
// multiplier; without a matching suffix the whole text is the number.
bool ParseUnitValue(const QString& text, double* value, const char* const* suffixes,
                    const double* multipliers, int count, Qt::CaseSensitivity cs);
// Index of the first character at or after start that is one of chars, else -1.
int FindFirstOfChars(const QString& text, const char* chars, int start);
