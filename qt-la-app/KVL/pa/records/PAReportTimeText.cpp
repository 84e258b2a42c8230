#include "pa/records/PAReportTimeText.h"

#include <QLocale>

#include <atomic>

namespace {

std::atomic<bool> durationsInNs{false};

struct TimeUnit {
  quint64 limit;
  int digits;
  const char* name;
};
const TimeUnit kUnits[] = {{1000000ull, 3, "ns"},
                           {1000000000ull, 3, "us"},
                           {1000000000000ull, 3, "ms"},
                           {1000000000000000ull, 3, "s"}};
constexpr int kUnitCount = 4;
constexpr quint64 kNoTime = ~0ull;

QString Padded(quint64 v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

}  // namespace

void SetDurationsInNs(bool on) { durationsInNs.store(on, std::memory_order_relaxed); }

QString FormatReportTime(quint64 t) {
  const quint64 h = t / 3600000000000000ull;
  const quint64 m = (t / 60000000000000ull) % 60;
  const quint64 s = (t / 1000000000000ull) % 60;
  const quint64 g = (t / 1000) % 1000000000ull;
  QString text;
  if (h != 0) text += QString::number(h) + QLatin1Char(':');
  if (!text.isEmpty())
    text += Padded(m, 2) + QLatin1Char(':');
  else if (m != 0)
    text += QString::number(m) + QLatin1Char(':');
  text += text.isEmpty() ? QString::number(s) : Padded(s, 2);
  text += QLatin1Char('.') + Padded(g / 1000000, 3) + QLatin1Char('.') + Padded((g % 1000000) / 1000, 3) +
          QLatin1Char('.') + Padded(g % 1000, 3);
  return text;
}

void FormatDateTime(const QDateTime& start, quint64 t, quint64 previous, bool forceDate, QString* dateOut,
                    QString* timeOut) {
  const QDateTime moment = start.addMSecs(qint64(t / 1000000000ull));
  const quint64 withinMs = t % 1000000000ull;  // ps within the millisecond
  const QString fraction = QLatin1Char('.') + Padded(withinMs / 1000000, 3) + QLatin1Char('.') +
                           Padded((withinMs / 1000) % 1000, 3);
  if (timeOut) *timeOut = moment.toString(QStringLiteral("hh:mm:ss.zzz")) + fraction;
  if (!dateOut) return;
  const QDateTime before = start.addMSecs(qint64(previous / 1000000000ull));
  if (moment.date() != before.date() || previous == 0 || forceDate) {
    *dateOut = QStringLiteral(" (") +
               QLocale(QLocale::English).monthName(moment.date().month(), QLocale::ShortFormat) +
               moment.toString(QStringLiteral("-dd-yyyy)"));
  } else {
    dateOut->clear();
  }
}

void FormatDuration(quint64 d, int unit, QString* out) {
  if (!out) return;
  if (unit < 0 || unit >= kUnitCount) unit = 0;
  const TimeUnit& u = kUnits[unit];
  const quint64 step = u.limit / 1000;
  const QString whole = Padded(d / step, 3);
  if (unit == 0) {
    *out = QStringLiteral(" %1.000%2").arg(whole, QLatin1String(u.name));
    return;
  }
  *out = QStringLiteral(" %1.%2%3")
             .arg(whole, Padded((d % step) / (u.limit / 1000000), u.digits), QLatin1String(u.name));
}

QString FormatTimeRange(quint64 start, quint64 end) {
  if (start == kNoTime) return QStringLiteral(" 0");
  if (end < start) return QString();
  const quint64 d = end - start;
  QString out;
  if (durationsInNs.load(std::memory_order_relaxed)) {
    FormatDuration(d, 0, &out);
    return out;
  }
  for (int unit = 0; unit < kUnitCount; ++unit) {
    if (d < kUnits[unit].limit) {
      FormatDuration(d, unit, &out);
      return out;
    }
  }
  return QStringLiteral(" %1.%2s")
      .arg(d / 1000000000000ull)
      .arg(Padded((d % 1000000000000ull) / 10000000000ull, 2));
}
