#include "decode/ReportDateTimeText.h"

QString ReportDateTimeText(const QDateTime& captureStart, quint64 ps, bool showDate) {
  const qint64 ms = qint64(ps / 1000000000);
  const quint64 subMs = ps % 1000000000;
  const QDateTime at = captureStart.addMSecs(ms);
  QString text =
      at.toString("hh:mm:ss.zzz") + QString::asprintf(".%03llu.%03llu", (unsigned long long)(subMs / 1000000),
                                                      (unsigned long long)(subMs / 1000 % 1000));
  if (showDate) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = at.date();
    text += QString(" (%1-%2-%3)")
                .arg(QString::fromLatin1(kMonths[d.month() - 1]))
                .arg(d.day(), 2, 10, QChar('0'))
                .arg(d.year(), 4, 10, QChar('0'));
  }
  return text;
}

bool ReportDateDiffers(const QDateTime& captureStart, quint64 ps, quint64 previousPs) {
  return captureStart.addMSecs(qint64(ps / 1000000000)).date() !=
         captureStart.addMSecs(qint64(previousPs / 1000000000)).date();
}
