#include "ethernet/dissect/EthReportTexts.h"

#include "ethernet/dissect/SomeIpCatalogue.h"

#include <algorithm>

QString FormatDurationUnits(uint64_t ps) {
  const double value = double(ps);
  if (ps < 1000000000ull) return QStringLiteral("%1 us").arg(value / 1e6, 0, 'f', 1);
  if (ps < 1000000000000ull) return QStringLiteral("%1 ms").arg(value / 1e9, 0, 'f', 3);
  return QStringLiteral("%1 s").arg(value / 1e12, 0, 'f', 3);
}

QString FormatPsAsSeconds(uint64_t ps) { return QString::number(double(ps) / 1e12, 'f', 6); }

QString FormatHex16(uint16_t value) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString FormatHex8(uint8_t value) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString EndpointText(const QString& address, uint16_t port) {
  return address.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(address).arg(port)
                                            : QStringLiteral("%1:%2").arg(address).arg(port);
}

QString FormatHexDump(const QByteArray& bytes, int max_bytes) {
  const int n = std::max(0, std::min(bytes.size(), max_bytes));
  const int width = n < 65537 ? 4 : 8;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
  static const char kHex[] = "0123456789abcdef";
  QString out;
  for (int off = 0; off < n; off += 16) {
    QString hex, chars;
    const int count = std::min(16, n - off);
    for (int i = 0; i < 16; ++i) {
      if (i == 8) hex += QLatin1Char(' ');
      if (i < count) {
        hex += QLatin1Char(kHex[b[off + i] >> 4]);
        hex += QLatin1Char(kHex[b[off + i] & 15]);
        hex += QLatin1Char(' ');
      } else {
        hex += QStringLiteral("   ");
      }
    }
    for (int i = 0; i < count; ++i) {
      if (i == 8) chars += QLatin1Char(' ');
      const uint8_t c = b[off + i];
      chars += (c >= 0x20 && c <= 0x7E) ? QChar(QLatin1Char(char(c))) : QChar(0x00B7);
    }
    out += QStringLiteral("%1   %2  %3\n").arg(off, width, 16, QLatin1Char('0')).arg(hex, chars);
  }
  if (max_bytes < bytes.size())
    out += QStringLiteral("... (%1 more bytes not shown)\n").arg(bytes.size() - std::max(0, max_bytes));
  return out;
}

QString SomeIpServiceText(uint16_t service_id) {
  QString name, category, method;
  if (SomeIpCatalogue::Instance().Lookup(service_id, 0, name, category, method) && !name.isEmpty())
    return QStringLiteral("%1 (%2)").arg(FormatHex16(service_id), name);
  return FormatHex16(service_id);
}

QString SomeIpMethodText(uint16_t service_id, uint16_t method_id) {
  QString name, category, method;
  if (SomeIpCatalogue::Instance().Lookup(service_id, method_id, name, category, method) && !method.isEmpty())
    return QStringLiteral("%1 (%2)").arg(FormatHex16(method_id), method);
  return FormatHex16(method_id);
}

QString SomeIpServiceCategory(uint16_t service_id) {
  QString name, category, method;
  return SomeIpCatalogue::Instance().Lookup(service_id, 0, name, category, method) ? category : QString();
}

QChar HierarchyPathSeparator() { return QChar(0x001F); }
