#include "core/ValueFormat.h"

#include "core/SaturatingCast.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

struct UnitTable {
  const char* const* names;
  int count;
  double step;
};

const char* const kTimeUnits[] = {"ps", "ns", "us", "ms", "s"};
const char* const kFrequencyUnits[] = {"Hz", "KHz", "MHz", "GHz"};
const char* const kBitRateUnits[] = {"bps", "Kbps", "Mbps", "Gbps"};
const char* const kSizeUnits[] = {"B", "KB", "MB", "GB", "TB"};
const char* const kCurrentUnits[] = {"uA", "mA", "A", "kA"};
const char* const kVoltageUnits[] = {"uV", "mV", "V", "kV"};

const UnitTable kTime{kTimeUnits, 5, 1000.0};
const UnitTable kFrequency{kFrequencyUnits, 4, 1000.0};
const UnitTable kBitRate{kBitRateUnits, 4, 1000.0};
const UnitTable kSize{kSizeUnits, 5, 1024.0};
const UnitTable kCurrent{kCurrentUnits, 4, 1000.0};
const UnitTable kVoltage{kVoltageUnits, 4, 1000.0};

// Divides x by the table's step while it is at least one step and a larger
// unit exists; returns the index of the unit reached.
int StepUnit(const UnitTable& table, double* x) {
  int index = 0;
  while ((*x >= table.step || *x <= -table.step) && index + 1 < table.count) {
    *x /= table.step;
    ++index;
  }
  return index;
}

QString TrimZeros(QString text) {
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

quint64 PowerOfTen(unsigned d) {
  quint64 p = 1;
  for (unsigned k = 0; k < d; ++k) p *= 10;
  return p;
}

QString FormatTime(double x, unsigned d, bool trim, const QString& gap) {
  const int unit = StepUnit(kTime, &x);
  const QString unitText = gap + QLatin1String(kTimeUnits[unit]);
  if (!std::isfinite(x)) return QString::number(x) + unitText;
  qint64 i = SaturatingCast<qint64>(x);
  const quint64 scale = PowerOfTen(d);
  quint64 f =
      SaturatingCast<qint64>(std::fabs(x - static_cast<double>(i)) * static_cast<double>(scale) + 0.5);
  if (f >= scale) {
    f = 0;
    if (i > std::numeric_limits<qint64>::min() && i < std::numeric_limits<qint64>::max()) i += x < 0 ? -1 : 1;
  }
  if (x == static_cast<double>(i)) return QString::number(i) + unitText;
  QString decimals = QString::number(f).rightJustified(static_cast<int>(d), QLatin1Char('0'));
  if (trim) {
    while (decimals.size() > 1 && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
  }
  const QString sign = x < 0 ? QStringLiteral("-") : QString();
  return sign + QString::number(i < 0 ? -i : i) + QLatin1Char('.') + decimals + unitText;
}

QString FormatRate(double x, int d, const UnitTable& table, const char* tooSmall) {
  if (x < 0.1) return QLatin1String(tooSmall);
  const int unit = StepUnit(table, &x);
  const QLatin1String unitText(table.names[unit]);
  if (!std::isfinite(x)) return QString::number(x) + unitText;
  const qint64 i = SaturatingCast<qint64>(x);
  if (d <= 0 || x == static_cast<double>(i)) return QString::number(i) + unitText;
  const double scale = static_cast<double>(PowerOfTen(static_cast<unsigned>(qMin(d, 18))));
  const double c = (x - static_cast<double>(i)) * scale;
  if (scale < c + 0.5 && i < std::numeric_limits<qint64>::max()) return QString::number(i + 1) + unitText;
  if (c == 0) return QString::number(i) + unitText;
  const QString decimals =
      QString::number(SaturatingCast<qint64>(c + 0.5)).rightJustified(qMin(d, 18), QLatin1Char('0'));
  return QString::number(i) + QLatin1Char('.') + decimals + unitText;
}

QString FormatScaled(double x, const UnitTable& table) {
  const int unit = StepUnit(table, &x);
  return TrimZeros(QString::asprintf("%.3f", x)) + QLatin1String(table.names[unit]);
}

QString ScaleDownInteger(qint64* value, const UnitTable& table) {
  int index = 0;
  while ((*value >= 1000 || *value <= -1000) && index + 1 < table.count) {
    *value /= 1000;
    ++index;
  }
  return QLatin1String(table.names[index]);
}

}  // namespace

QString FormatTimeValue(double ps, unsigned decimals, bool trim) {
  return FormatTime(ps, qMin(decimals, 18u), trim, QString());
}

QString FormatTimeValueShort(double ps, unsigned decimals, bool trim) {
  return FormatTime(ps, qMin(decimals, 9u), trim, QStringLiteral(" "));
}

QString FormatPsValue(qint64 ps, bool withUnit) {
  return withUnit ? QString::number(ps) + QStringLiteral(" ps") : QString::number(ps);
}

QString FormatTimeStampSeconds(qint64 ps, bool withUnit) {
  const QString text = QString::asprintf("%0.12f", static_cast<double>(ps) / 1e12);
  return withUnit ? text + QStringLiteral(" S") : text;
}

QString TimeUnitName(int index) {
  if (index < 0 || index >= kTime.count) return QString();
  return QLatin1String(kTimeUnits[index]);
}

QString FormatFrequency(double hz, int decimals) { return FormatRate(hz, decimals, kFrequency, "< 0.1Hz"); }

QString FormatBitRate(double bitsPerSecond, int decimals) {
  return FormatRate(bitsPerSecond, decimals, kBitRate, "< 0.1bps");
}

QString FormatByteSize(qint64 bytes) { return FormatScaled(static_cast<double>(bytes), kSize); }

QString FormatSizeMbit(qint64 value) {
  return TrimZeros(QString::asprintf("%0.3f", static_cast<double>(value) / 1024 / 1024)) +
         QStringLiteral("Mb");
}

QString FormatSizeMByte(qint64 value) {
  return TrimZeros(QString::asprintf("%0.3f", static_cast<double>(value) / 1024 / 1024)) +
         QStringLiteral("MB");
}

QString FormatPercent(double ratio) {
  const double x = ratio * 100;
  int precision = 2;
  // Small ratios get as many decimals as it takes to show their first digit.
  for (double probe = x; std::fabs(probe) < 0.01 && probe != 0 && precision < 340; probe *= 10) ++precision;
  QString text = QString::asprintf("%0.*f", precision, x);
  if (text.endsWith(QLatin1Char('0'))) text.chop(1);
  return text + QLatin1Char('%');
}

QString FormatVoltageScaled(double microvolts, int step) {
  if (step > 0) {
    const qint64 s = step;
    const double half = static_cast<double>(s / 2);
    const qint64 q = microvolts >= 0 ? SaturatingCast<qint64>((half + microvolts) / static_cast<double>(s))
                                     : SaturatingCast<qint64>((microvolts - half) / static_cast<double>(s));
    // The product in floating point: exact for every real voltage, and no
    // integer overflow for a saturated multiple.
    microvolts = static_cast<double>(s) * static_cast<double>(q);
  }
  return FormatScaled(microvolts, kVoltage);
}

QString FormatCurrent(double microamperes, int step) {
  if (step > 0) {
    const qint32 half = step / 2;
    const qint32 q = microamperes >= 0 ? SaturatingCast<qint32>((half + microamperes) / step)
                                       : SaturatingCast<qint32>((microamperes - half) / step);
    microamperes = static_cast<double>(static_cast<qint64>(step) * q);
  }
  return FormatScaled(microamperes, kCurrent);
}

QString FormatVoltageValue(qint64* microvolts) { return ScaleDownInteger(microvolts, kVoltage); }

QString FormatCurrentValue(qint64* microamperes) { return ScaleDownInteger(microamperes, kCurrent); }

void FormatSlewRate(double mvPerUs, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return;
  const char* unit = "mV/us";
  if (mvPerUs >= 1000) {
    mvPerUs /= 1000;
    unit = "V/us";
  }
  const int whole = SaturatingCast<int>(mvPerUs);
  if (mvPerUs == static_cast<double>(whole)) {
    std::snprintf(buffer, size, "%d%s", whole, unit);
    return;
  }
  const double magnitude = std::fabs(mvPerUs);
  // The decimals are cut, not rounded; the small allowance keeps 1.001 from
  // reading as 1.000 through the binary fraction 1.00099999...
  const int milli = qMin(999, static_cast<int>((magnitude - std::floor(magnitude)) * 1000 + 1e-6));
  // A value between -1 and 0 has no sign in its integer part; keep it.
  const char* sign = (mvPerUs < 0 && whole == 0) ? "-" : "";
  std::snprintf(buffer, size, "%s%d.%03d%s", sign, whole, milli, unit);
}

QString BitsToHexString(quint64 value, int bitCount) {
  if (bitCount < 1) return QString();
  const int digits = (bitCount + 3) / 4;
  const int shownBits = qMin(64, digits * 4);
  const quint64 low = shownBits >= 64 ? value : value & ((quint64(1) << shownBits) - 1);
  return QString::number(low, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString FormatBitsAsHex(quint64 value, int bitCount) {
  return BitsToHexString(value, bitCount) + QLatin1Char('h');
}

QString FormatCharValue(int flags, quint64 value, int radixKind, int bitCount) {
  static const char* const kControlNames[32] = {
      "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<HT>",  "<LF>",
      "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
      "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};
  if (flags & 1) value ^= value >> 1;
  const int hexDigits = qMax(0, (bitCount + 3) / 4);
  switch (radixKind) {
    case 0:
      return QString::number(value, 16).toUpper().rightJustified(hexDigits, QLatin1Char('0'));
    case 1:
      return QString::number(value, 10);
    case 2:
      return QString::number(value, 8);
    case 3:
      return QString::number(value, 2).rightJustified(qMax(0, bitCount), QLatin1Char('0'));
    case 4: {
      const unsigned byte = static_cast<unsigned>(value & 0xFF);
      if (byte & 0x80)
        return QStringLiteral("<%1h>").arg(
            QString::number(byte, 16).rightJustified(hexDigits, QLatin1Char('0')));
      if (byte < 32) return QLatin1String(kControlNames[byte]);
      if (byte == 32) return QStringLiteral("<Space>");
      if (byte == 127) return QStringLiteral("<DEL>");
      if (byte == '\'') return QStringLiteral("'''");
      return QLatin1Char('\'') + QChar(byte) + QLatin1Char('\'');
    }
    default:
      return QString();
  }
}

QString DsoChannelName(int channelId, bool podB, int groupSize) {
  if (channelId >= 8192) return QStringLiteral("DSO CH%1").arg(channelId - 8192);
  if (channelId >= 4096) return QStringLiteral("EXT DSO CH%1").arg(channelId - 4095);
  int device = 0;
  if (groupSize > 0) {
    device = channelId / groupSize;
    channelId %= groupSize;
  }
  char letter;
  int number;
  if (podB && channelId < 0) {
    letter = static_cast<char>('A' + (channelId + 32) / 32);
    number = (channelId + 32) % 32;
  } else {
    letter = static_cast<char>((podB ? 'B' : 'A') + channelId / 32);
    number = channelId % 32;
  }
  QString name = QLatin1Char(letter) + QString::number(number);
  if (device > 0) name += QLatin1Char('\'');
  return name;
}

QString DsoChannelLabels(int channelId) {
  if (channelId < 4096) return QString::number(channelId);
  if (channelId < 8192) return QStringLiteral("EXT DSO CH%1").arg(channelId - 4095);
  return QStringLiteral("DSO CH%1").arg(channelId - 8191);
}
