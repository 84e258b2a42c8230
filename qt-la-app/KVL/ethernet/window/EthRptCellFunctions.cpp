#include "ethernet/window/EthRptCellFunctions.h"

#include <QRegularExpression>

namespace {

struct RowColours {
  QColor background;
  QColor foreground;
};

RowColours ColoursOf(uint8_t colour_class) {
  switch (colour_class) {
    case 1:
      return {QColor(255, 255, 255), QColor(186, 189, 182)};
    case 2:
      return {QColor(250, 240, 215), QColor()};
    case 3:
      return {QColor(252, 224, 255), QColor()};
    case 4:
      return {QColor(18, 39, 46), QColor(183, 247, 116)};
    case 5:
      return {QColor(255, 243, 214), QColor()};
    case 6:
      return {QColor(228, 255, 199), QColor()};
    case 7:
      return {QColor(160, 160, 160), QColor()};
    case 8:
      return {QColor(164, 0, 0), QColor(255, 252, 156)};
    case 9:
      return {QColor(231, 230, 255), QColor()};
    case 10:
      return {QColor(218, 238, 255), QColor()};
    case 11:
      return {QColor(18, 39, 46), QColor(247, 135, 135)};
    default:
      return {QColor(), QColor()};
  }
}

}  // namespace

QColor PacketRowBackground(uint8_t colour_class) { return ColoursOf(colour_class).background; }

QColor PacketRowForeground(uint8_t colour_class) { return ColoursOf(colour_class).foreground; }

uint64_t MacTextToNumber(const QString& text) {
  static const QRegularExpression kNotHex(QStringLiteral("[^0-9A-Fa-f]"));
  QString digits = text;
  digits.remove(kNotHex);
  digits.truncate(12);
  if (digits.isEmpty()) return 0;
  bool ok = false;
  const uint64_t value = digits.toULongLong(&ok, 16);
  return ok ? value : 0;
}

void SplitAddressPort(const QString& text, QString* address, QString* port) {
  int at = -1;
  if (text.startsWith(QLatin1Char('['))) {
    const int close = text.indexOf(QStringLiteral("]:"));
    if (close >= 0) at = close + 1;
  } else {
    at = text.lastIndexOf(QLatin1Char(':'));
  }
  if (at <= 0) {
    *address = text;
    port->clear();
    return;
  }
  QString host = text.left(at);
  if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
    host = host.mid(1, host.size() - 2);
  *address = host;
  *port = text.mid(at + 1);
}

QString SdTtlText(int32_t ttl) { return ttl == 0xFFFFFF ? QStringLiteral("infinite") : QString::number(ttl); }

QString SeverityDisplayText(const QString& severity) {
  return severity == QLatin1String("Info") ? QStringLiteral("Note") : severity;
}

QColor SeverityBackground(const QString& severity) {
  if (severity == QLatin1String("Error")) return QColor(255, 200, 200);
  if (severity == QLatin1String("Warning")) return QColor(255, 240, 170);
  return QColor(200, 235, 255);
}

EthRptCell GotOfTotalCell(int64_t got, int64_t total) {
  const QString of = total < 0 ? QStringLiteral("?") : QString::number(total);
  return {QStringLiteral("%1 / %2").arg(got).arg(of), QVariant(qlonglong(got))};
}

EthRptCell IpIdentCell(uint32_t ident) {
  const int width = ident < 0x10000 ? 4 : 8;
  return {QStringLiteral("0x") + QString::number(ident, 16).toUpper().rightJustified(width, QLatin1Char('0')),
          QVariant(uint(ident))};
}

EthRptCell AvtpRateCell(int32_t packets, int64_t first_ps, int64_t last_ps) {
  if (packets < 2 || last_ps == first_ps) return {QString(), QVariant(-1.0)};
  const double rate = double(packets - 1) * 1e12 / double(uint64_t(last_ps) - uint64_t(first_ps));
  return {QString::number(rate, 'f', 1), QVariant(rate)};
}
