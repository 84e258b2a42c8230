#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The time of a report row in the date-time mode of the reports: the time
// of day to the nanosecond ("hh:mm:ss.zzz.uuu.nnn"), followed by the date
// (" (Mon-dd-yyyy)") when showDate is set.
QString ReportDateTimeText(const QDateTime& captureStart, quint64 ps, bool showDate);
// Whether two times after the capture start fall on different days.
bool ReportDateDiffers(const QDateTime& captureStart, quint64 ps, quint64 previousPs);
