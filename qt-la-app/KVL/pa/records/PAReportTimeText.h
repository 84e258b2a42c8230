#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The time texts of protocol reports; every time is in picoseconds.

// Elapsed time "h:mm:ss.ms.us.ns", leading hours and minutes left out
// when they are 0 (5 ms reads 0.005.000.000).
QString FormatReportTime(quint64 t);
// Wall-clock time of t after start ("hh:mm:ss.zzz.us.ns") and, when its
// day differs from that of previous (or previous is 0, or forceDate),
// the date " (Mon-dd-yyyy)".
void FormatDateTime(const QDateTime& start, quint64 t, quint64 previous, bool forceDate, QString* dateOut,
                    QString* timeOut);
// A duration in unit 0 ns, 1 us, 2 ms, 3 s: " 012.345us".
void FormatDuration(quint64 d, int unit, QString* out);
// The duration from start to end in the unit that fits; " 0" without a
// start time, empty when end is before start.
QString FormatTimeRange(quint64 start, quint64 end);
// Makes every duration read in ns (a page option); process-wide.
void SetDurationsInNs(bool on);
