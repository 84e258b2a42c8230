#include "ethernet/window/media/AudioTimeTexts.h"

namespace {
QString Two(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
}  // namespace

QString FormatPlayheadTime(int64_t ms) {
  const int64_t h = ms / 3600000;
  const int64_t minutes = (ms / 100 - h * 36000) / 600;
  const int64_t seconds = (ms / 100 - (ms / 60000) * 600) / 10;
  const int64_t tenths = ms / 100 - (ms / 1000) * 10;
  if (h == 0) return QStringLiteral("%1:%2.%3").arg(minutes).arg(Two(seconds)).arg(tenths);
  return QStringLiteral("%1:%2:%3.%4").arg(h).arg(Two(minutes)).arg(Two(seconds)).arg(tenths);
}

QString FormatAxisTime(int64_t ms, int64_t step) {
  if (step >= 1000) return QStringLiteral("%1:%2").arg(ms / 60000).arg(Two(ms / 1000 - (ms / 60000) * 60));
  return QStringLiteral("%1s").arg(double(ms) / 1000.0, 0, 'f', step < 100 ? 2 : 1);
}

QString FormatClockTime(int64_t ms) {
  const int64_t h = ms / 3600000;
  const int64_t seconds = (ms / 1000) % 60;
  if (h == 0) return QStringLiteral("%1:%2").arg((ms / 1000 - h * 3600) / 60).arg(Two(seconds));
  return QStringLiteral("%1:%2:%3").arg(h).arg(Two((ms / 1000 - h * 3600) / 60)).arg(Two(seconds));
}
