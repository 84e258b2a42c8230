#include "remote/RemoteParameters.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/ValueParse.h"

namespace {

// Picoseconds of a double, saturated instead of overflowing.
qint64 toPs(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<qint64>::max();
  if (value <= -9.2e18) return std::numeric_limits<qint64>::min();
  return qint64(value);
}

}  // namespace

qint64 ParseTimeToPs(const QString& text, bool* hasUnit) {
  const double number = ParseLeadingNumber(text.toLatin1());
  static const char* const suffixes[] = {"ps", "ns", "us", "ms", "s"};
  static const double factors[] = {1, 1e3, 1e6, 1e9, 1e12};
  for (int i = 0; i < 5; ++i) {
    if (text.endsWith(QLatin1String(suffixes[i]), Qt::CaseSensitive)) {
      if (hasUnit) *hasUnit = true;
      return toPs(std::trunc(number * factors[i]));
    }
  }
  if (hasUnit) *hasUnit = false;
  return toPs(std::trunc(number));
}

bool ParseTimeWithUnit(const QString& text, double* ps) {
  QString rest = text.simplified();
  static const char* const suffixes[] = {"ps", "ns", "us", "ms", "s"};
  static const double factors[] = {1, 1e3, 1e6, 1e9, 1e12};
  double factor = 1;
  for (int i = 0; i < 5; ++i) {
    if (rest.endsWith(QLatin1String(suffixes[i]), Qt::CaseInsensitive)) {
      rest.chop(int(qstrlen(suffixes[i])));
      factor = factors[i];
      break;
    }
  }
  bool ok = false;
  const double number = rest.simplified().toDouble(&ok);
  if (!ok || !std::isfinite(number)) return false;
  if (ps) *ps = number * factor;
  return true;
}

bool ParseRateText(const QString& text, qint64* value) {
  static const QRegularExpression pattern(
      "^([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)\\s*([KMG]?)(?:HZ|S/S)?$",
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(text.trimmed());
  if (!match.hasMatch()) return false;
  bool ok = false;
  double number = match.captured(1).toDouble(&ok);
  if (!ok) return false;
  const QString scale = match.captured(2).toUpper();
  if (scale == "K") number *= 1e3;
  if (scale == "M") number *= 1e6;
  if (scale == "G") number *= 1e9;
  if (!std::isfinite(number) || std::fabs(number) > 1e12) return false;
  // Halves go upward: 2.5 gives 3, -2.5 gives -2.
  if (value) *value = qint64(std::floor(number + 0.5));
  return true;
}

bool ParseNamedParameters(const QStringList& parameters, int first, const QStringList& names,
                          QStringList* values, int* code) {
  QStringList found;
  for (int i = 0; i < names.size(); ++i) found << QString();
  QList<bool> given;
  for (int i = 0; i < names.size(); ++i) given << false;
  for (int i = qMax(0, first); i < parameters.size(); i += 2) {
    int index = -1;
    for (int n = 0; n < names.size() && index < 0; ++n)
      if (parameters.at(i).compare(names.at(n), Qt::CaseInsensitive) == 0) index = n;
    if (index < 0 || given.at(index)) {
      if (code) *code = 13;
      return false;
    }
    if (i + 1 >= parameters.size()) {
      if (code) *code = 14;
      return false;
    }
    given[index] = true;
    found[index] = parameters.at(i + 1);
  }
  if (values) *values = found;
  if (code) *code = 0;
  return true;
}

int ResultListTypeFromText(const QString& text) {
  const QString word = text.trimmed().toUpper();
  if (word == "SEARCH") return 0;
  if (word == "TRIGGER") return 1;
  if (word == "STAT" || word == "STATISTICS") return 2;
  if (word == "BOOKMARK") return 3;
  return 255;
}

int CursorLetterFromName(const QString& text) {
  if (!text.startsWith("Cursor", Qt::CaseInsensitive)) return -1;
  const QString rest = text.mid(6).simplified().toUpper();
  if (rest.isEmpty()) return -1;
  const QChar c = rest.at(0);
  return c >= 'A' && c <= 'Z' ? c.unicode() : -1;
}

int CursorIndexFromName(const QString& text) {
  QString rest = text;
  if (rest.startsWith("CURSOR", Qt::CaseInsensitive)) rest = rest.mid(6);
  if (rest.isEmpty()) return -1;
  const QChar c = rest.at(0).toUpper();
  return c >= 'A' && c <= 'Z' ? c.unicode() - 'A' : -1;
}

int LookupKeyword(const QString& text, const int* values, const char* const* words, int count) {
  for (int i = 0; i < count; ++i)
    if (text.compare(QLatin1String(words[i]), Qt::CaseInsensitive) == 0) return values[i];
  return -1;
}

QDateTime DateTimeFromDeviceTime(quint64 seconds, int modelCode) {
  if ((modelCode & 0xFFFF) == 0x1807)
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toLocalTime();
  return QDateTime::fromSecsSinceEpoch(qint64(quint32(seconds)), Qt::UTC).toLocalTime();
}

int ParseDecimal(const QString& text, bool* ok) {
  bool read = false;
  const int value = text.toInt(&read, 10);
  if (ok) *ok = read;
  return read ? value : 0;
}

QString LaCaptureStatusText(int code) {
  static const char* const texts[] = {"Capturing",
                                      "Data Transferring",
                                      "Data Processing",
                                      "Wait For DSO Capture",
                                      "Capture Finished",
                                      "Analyzing",
                                      "Analysis Finished",
                                      "Pre-Trigger",
                                      "Wait For Trigger",
                                      "Post-Trigger",
                                      "Wait For DSO Initial",
                                      "Saving Report",
                                      "Report Save Finished",
                                      "File Load Finish",
                                      nullptr,
                                      "Searching Report",
                                      "Search Finished",
                                      "SWFilter Processing",
                                      "SWFilter Processing",
                                      "SWFilter Processing",
                                      "SWFilter Processing",
                                      "SWFilter Finished",
                                      "SWFilter Finished",
                                      "File Saving",
                                      "File Save Finished",
                                      "Live",
                                      "Live Full",
                                      "Report Save Failed",
                                      "Capture Failed"};
  if (code < 0 || code > 28 || !texts[code]) return QString("Unknown Status (%1)").arg(code);
  return texts[code];
}

QString LaStorageModeText(int mode) {
  static const char* const texts[] = {"RAM", "DDR", "HDD", "LIVE", "SSD"};
  if (mode < 0 || mode > 4) return QString("Unknown Mode (%1)").arg(mode);
  return texts[mode];
}

int LaTriggerTypeFromName(const QString& name) {
  static const struct {
    const char* name;
    int type;
  } table[] = {{"Free Run", 0},
               {"Manual", 1},
               {"Single Level", 2},
               {"Multi Level", 3},
               {"Parallel Clause", 4},
               {"Width", 5},
               {"Timeout", 6},
               {"External", 7},
               {"CAN", 8},
               {"I2C", 9},
               {"I2S", 10},
               {"LIN", 11},
               {"MDIO", 12},
               {"ProfiBus", 13},
               {"SPI", 14},
               {"UART", 15},
               {"USB 1.1", 16},
               {"SDIO/MMC", 17},
               {"NAND Flash", 18},
               {"SD 4.0", 19},
               {"SDIO/MMC Data", 20},
               {"Serial Flash", 21},
               {"eSPI", 22},
               {"LPC", 23},
               {"SVID", 24},
               {"USB PD", 25},
               {"SVI2", 26},
               {"SMBus", 27},
               {"PMBus", 28},
               {"HIDoverI2C", 29},
               {"MIPI SPMI", 30},
               {"DALI2", 31},
               {"MIPI I3C", 32},
               {"Modbus", 33},
               {"DP_AuxCh", 34},
               {"MIPI RFFE", 35},
               {"SVI3", 36},
               {"UFS", 37},
               {"MiniLED", 38},
               {"MII", 39},
               {"SENT", 44},
               {"BISS_C", 45},
               {"HYPERBUS", 47},
               {"10BASE_T1S", 48},
               {"MCTP", 49},
               {"MCTP over SMBus/I2C", 50},
               {"LTPI", 52}};
  for (const auto& row : table)
    if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) return row.type;
  return -1;
}

QList<int> LaChannelWidthList(int minimum, int maximum, int podChannels) {
  QList<int> widths;
  if (podChannels >= 1) maximum = qMin(maximum, podChannels);
  if (minimum < 1) return widths;
  for (qint64 width = minimum; width <= maximum; width *= 2) widths << int(width);
  return widths;
}

QRect CenteredGeometry(const QRect& current, int w, int h) {
  const int cx = (current.left() + current.right()) / 2;
  const int cy = (current.top() + current.bottom()) / 2;
  const int left = cx - w / 2;
  const int top = cy - h / 2;
  return QRect(QPoint(left, top), QPoint(left + w - 1, top + h - 1));
}
