#include "trigger/record/TriggerTimeText.h"

namespace TriggerTimeText {

int NormalizeUnit(int unit) { return (unit >= 1 && unit <= 4) ? unit : 1; }

uint64_t UnitFactor(int unit) {
  static const uint64_t kFactors[4] = {1ull, 1000ull, 1000000ull, 1000000000ull};
  return kFactors[NormalizeUnit(unit) - 1];
}

QString UnitText(int unit) {
  static const char* const kTexts[4] = {"ns", "us", "ms", "s"};
  return QString::fromLatin1(kTexts[NormalizeUnit(unit) - 1]);
}

Parsed Parse(const QString& text, int unit) {
  const QString t = text.trimmed();
  Parsed result;
  int i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
    negative = t[i] == QLatin1Char('-');
    ++i;
  }
  const int fractionDigits = 3 * (NormalizeUnit(unit) - 1);
  const uint64_t factor = UnitFactor(unit);
  constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(1) << 63;
  unsigned __int128 whole = 0;
  uint64_t fraction = 0;
  int digits = 0;
  int fractionSeen = 0;
  bool point = false;
  bool tooLarge = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == QLatin1Char('.') && !point) {
      point = true;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return result;
    const int d = c.unicode() - '0';
    ++digits;
    if (!point) {
      whole = whole * 10 + unsigned(d);
      if (whole >= kLimit) {
        tooLarge = true;
        whole = kLimit;
      }
    } else if (fractionSeen < fractionDigits) {
      fraction = fraction * 10 + uint64_t(d);
      ++fractionSeen;
    }
  }
  if (digits == 0) return result;
  for (; fractionSeen < fractionDigits; ++fractionSeen) fraction *= 10;
  const unsigned __int128 ns = whole * factor + fraction;
  if (negative && ns != 0) {
    result.status = Status::Negative;
    return result;
  }
  if (tooLarge || ns >= kLimit) {
    result.status = Status::TooLarge;
    return result;
  }
  result.status = Status::Ok;
  result.ns = uint64_t(ns);
  return result;
}

QString Format(uint64_t ns, int unit) {
  const uint64_t factor = UnitFactor(unit);
  const uint64_t whole = ns / factor;
  // Three decimals of the remainder, rounded half up as a printf would.
  const unsigned __int128 milli = (unsigned __int128)(ns % factor) * 1000u;
  uint64_t decimals = uint64_t((milli + factor / 2) / factor);
  uint64_t w = whole;
  if (decimals >= 1000) {
    decimals -= 1000;
    ++w;
  }
  return QStringLiteral("%1.%2").arg(w).arg(decimals, 3, 10, QLatin1Char('0'));
}

}  // namespace TriggerTimeText
