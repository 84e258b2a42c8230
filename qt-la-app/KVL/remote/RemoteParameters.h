#pragma once

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// How the remote commands read their parameters. Every parameter arrives as
// text from a client; these routines are where it is checked and bounded,
// so that a handler never reads past its list or takes a value it cannot
// use. All are stateless.

// The leading number of the Latin-1 text (0 when there is none) times the
// factor of its suffix "ps", "ns", "us", "ms" or "s" (tested in that order,
// case counts), truncated toward zero; hasUnit tells whether one matched.
qint64 ParseTimeToPs(const QString& text, bool* hasUnit);
// White space simplified, an optional unit suffix (any case; none: ps),
// the rest a decimal number: the time in picoseconds. False when the number
// does not read.
bool ParseTimeWithUnit(const QString& text, double* ps);
// A rate such as "100M", "2.5", "1GHz" or "100ms/s" (S/S, any case), at most
// 1e12 in size, rounded to the nearest integer with halves upward.
bool ParseRateText(const QString& text, qint64* value);
// Name and value pairs from parameter first on; names are matched ignoring
// case and each may appear once. values gets one entry per name ("" when
// not given). Unknown or repeated name: code 13; a name without value: 14.
bool ParseNamedParameters(const QStringList& parameters, int first, const QStringList& names,
                          QStringList* values, int* code);
// "SEARCH" 0, "TRIGGER" 1, "STAT"/"STATISTICS" 2, "BOOKMARK" 3, else 255.
int ResultListTypeFromText(const QString& text);
// "Cursor" (any case) and a letter: the letter 'A'..'Z' as a character
// code; -1 otherwise.
int CursorLetterFromName(const QString& text);
// A cursor name with or without the "CURSOR" prefix: 0..25, else -1.
int CursorIndexFromName(const QString& text);
// The value of the first word equal to text ignoring case, else -1.
int LookupKeyword(const QString& text, const int* values, const char* const* words, int count);
// A logger time stamp as local time: model word 0x1807 files carry UTC
// seconds since 1970, older ones an unsigned 32-bit count of seconds.
QDateTime DateTimeFromDeviceTime(quint64 seconds, int modelCode);
// A whole decimal number; ok false for anything else (sign allowed).
int ParseDecimal(const QString& text, bool* ok);

// The capture status code as "*LA:CAPTURE:STATUS?" answers it.
QString LaCaptureStatusText(int code);
// The storage mode as "*LA:CAPTURE:MODE?" answers it.
QString LaStorageModeText(int mode);
// The trigger type of a "*LA:I_CAPTURE:TRIGGERTYPE" name (any case); -1
// when the name is not one.
int LaTriggerTypeFromName(const QString& name);
// The channel widths offered between min and max: min, 2 min, 4 min ...;
// podChannels >= 1 lowers max to it.
QList<int> LaChannelWidthList(int minimum, int maximum, int podChannels);
// A window of w by h pixels around the centre of current.
QRect CenteredGeometry(const QRect& current, int w, int h);
