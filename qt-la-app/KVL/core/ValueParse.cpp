#include "core/ValueParse.h"

#include "core/SaturatingCast.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// Whether a decimal number too large or too small for a double is the
// large kind: the place of its first significant digit plus its exponent.
bool OverflowsRatherThanUnderflows(const char* p, const char* end) {
  long long scale = 0;
  bool significant = false;
  bool fraction = false;
  for (; p < end && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'); ++p) {
    if (*p == '.') {
      fraction = true;
    } else if (!significant && *p == '0') {
      if (fraction) --scale;
    } else {
      significant = true;
      if (!fraction) ++scale;
    }
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    long long exponent = 0;
    for (; p < end && std::isdigit(static_cast<unsigned char>(*p)); ++p)
      exponent = std::min(exponent * 10 + (*p - '0'), 1000000LL);
    scale += negative ? -exponent : exponent;
  }
  return significant && scale > 0;
}

}  // namespace

double ParseLeadingNumber(const QByteArray& text) {
  const char* p = text.constData();
  const char* end = p + text.size();
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // from_chars reads the same number syntax as strtod, but always in the C
  // locale, so a German desktop does not turn "2.5V" into 2.
  double value = 0;
  const auto result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return 0;
  // from_chars leaves the value alone when it is out of range; the C
  // library's answer is infinity for too large and zero for too small.
  if (result.ec == std::errc::result_out_of_range)
    value = OverflowsRatherThanUnderflows(p, result.ptr) ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}

qint64 ParseScaledNumber(const QString& text) {
  const double number = ParseLeadingNumber(text.toLatin1());
  double factor = 1;
  if (text.contains(QLatin1Char('K'), Qt::CaseInsensitive))
    factor = 1e3;
  else if (text.contains(QLatin1Char('M'), Qt::CaseInsensitive))
    factor = 1e6;
  else if (text.contains(QLatin1Char('G'), Qt::CaseInsensitive))
    factor = 1e9;
  return SaturatingCast<qint64>(number * factor);
}

qint64 ParseIntegerText(const QString& text) {
  const double value = std::trunc(ParseLeadingNumber(text.toLatin1()));
  const bool bytes = text.endsWith(QLatin1Char('B'));
  if (!bytes && !text.endsWith(QLatin1Char('b'))) return 0;
  const QString upper = text.toUpper();
  double multiplier = 0;
  if (upper.endsWith(QLatin1String("KB")))
    multiplier = 1000;
  else if (upper.endsWith(QLatin1String("MB")))
    multiplier = 1000000;
  else if (upper.endsWith(QLatin1String("GB")))
    multiplier = 1000000000;
  return SaturatingCast<qint64>(bytes ? value * multiplier * 8 : value * multiplier);
}

bool ParseUnitValue(const QString& text, double* value, const char* const* suffixes,
                    const double* multipliers, int count, Qt::CaseSensitivity cs) {
  const QString simple = text.simplified();
  bool ok = false;
  for (int k = 0; k < count; ++k) {
    const QLatin1String suffix(suffixes[k]);
    if (!simple.endsWith(suffix, cs)) continue;
    const double number = simple.left(simple.size() - suffix.size()).simplified().toDouble(&ok);
    if (value) *value = number * multipliers[k];
    return ok;
  }
  const double number = simple.toDouble(&ok);
  if (value) *value = number;
  return ok;
}

bool ParseTimeText(const QString& text, double* ps) {
  static const char* const kSuffixes[] = {"ps", "ns", "us", "ms", "s"};
  static const double kMultipliers[] = {1, 1e3, 1e6, 1e9, 1e12};
  return ParseUnitValue(text, ps, kSuffixes, kMultipliers, 5, Qt::CaseInsensitive);
}

int FindFirstOfChars(const QString& text, const char* chars, int start) {
  if (chars == nullptr) return -1;
  const QByteArray latin = text.toLatin1();
  for (int i = qMax(0, start); i < latin.size(); ++i) {
    for (const char* c = chars; *c; ++c) {
      if (latin[i] == *c) return i;
    }
  }
  return -1;
}
