#include "la/waveform/WaveformTimeScale.h"

#include <cmath>

namespace WaveformTimeScale {

quint64 TimeDivValue(int index) {
  if (index < 0 || index >= kTimeDivCount - 1) return 0;
  static const quint64 kSteps[3] = {1, 2, 5};
  quint64 power = 1;
  for (int k = 0; k < index / 3; ++k) power *= 10;
  return kSteps[index % 3] * power;
}

int FirstTimeDivIndexAtLeast(quint64 ps) {
  for (int i = 0; i < kTimeDivCount - 1; ++i) {
    if (TimeDivValue(i) >= ps) return i;
  }
  return -1;
}

qint64 DisplayWidthFor(int index, int width, int divWidth) {
  if (divWidth <= 0) return 0;
  return qint64(std::floor(double(width) / divWidth * double(TimeDivValue(index)) + 0.5));
}

}  // namespace WaveformTimeScale

void FormatTimeText(QString* out, quint64 ps, bool noSecondsUnit, bool truncate, bool noPrefix) {
  if (!out) return;
  QString unit;
  if (!noPrefix) {
    if (ps >= 1000000000000ULL) unit = " ";
    else if (ps >= 1000000000ULL) unit = " m";
    else if (ps >= 1000000ULL) unit = " u";
    else if (ps >= 1000ULL) unit = " n";
    else unit = " p";
  }
  if (!noSecondsUnit) unit += "s";

  quint64 whole = 0;
  quint64 decimals = 0;
  if (ps >= 1000000000000000ULL) {
    whole = ps / 1000000000000ULL;
  } else {
    // Integer arithmetic keeps 1.23 us from printing as 1.22.
    quint64 divisor = 1;
    while (ps / divisor >= 1000) divisor *= 1000;
    whole = ps / divisor;
    const quint64 rest = ps % divisor;
    decimals = truncate ? rest * 100 / divisor : (rest * 100 + divisor / 2) / divisor;
    if (decimals >= 100) {
      ++whole;
      decimals = 0;
    }
  }
  QString text = QString::number(whole);
  if (decimals == 0) {
  } else if (decimals < 10) {
    text += ".0" + QString::number(decimals);
  } else if (decimals % 10 != 0) {
    text += "." + QString::number(decimals);
  } else {
    text += "." + QString::number(decimals / 10);
  }
  *out = text + unit;
}

QString FormatTimeText(quint64 ps, bool noSecondsUnit, bool truncate, bool noPrefix) {
  QString s;
  FormatTimeText(&s, ps, noSecondsUnit, truncate, noPrefix);
  return s;
}
