#include "ethernet/analysis/EthTransactionTexts.h"

#include <QStringList>

QString DhcpMessageTypeText(uint32_t type) {
  switch (type) {
    case 1:
      return QStringLiteral("Discover");
    case 2:
      return QStringLiteral("Offer");
    case 3:
      return QStringLiteral("Request");
    case 4:
      return QStringLiteral("Decline");
    case 5:
      return QStringLiteral("ACK");
    case 6:
      return QStringLiteral("NAK");
    case 7:
      return QStringLiteral("Release");
    case 8:
      return QStringLiteral("Inform");
    default:
      return QStringLiteral("type %1").arg(type);
  }
}

QString DnsQuestionText(const QByteArray& data, int start, int end) {
  const auto* b = reinterpret_cast<const uint8_t*>(data.constData());
  end = qMin(end, data.size());
  if (start < 0) return QString();
  QStringList labels;
  int p = start + 12;
  while (p < end) {
    const int length = b[p];
    if (length == 0 || length >= 64) break;
    if (p + 1 + length > end) break;
    labels << QString::fromLatin1(data.constData() + p + 1, length);
    p += 1 + length;
  }
  QString text = labels.join(QLatin1Char('.'));
  if (p >= 0 && p + 5 <= end && b[p] == 0)
    text += QLatin1Char(' ') + DnsTypeText(uint32_t(b[p + 1]) << 8 | b[p + 2]);
  return text;
}

QString DnsTypeText(uint32_t type) {
  switch (type) {
    case 1:
      return QStringLiteral("A");
    case 2:
      return QStringLiteral("NS");
    case 5:
      return QStringLiteral("CNAME");
    case 6:
      return QStringLiteral("SOA");
    case 12:
      return QStringLiteral("PTR");
    case 15:
      return QStringLiteral("MX");
    case 16:
      return QStringLiteral("TXT");
    case 28:
      return QStringLiteral("AAAA");
    case 33:
      return QStringLiteral("SRV");
    case 255:
      return QStringLiteral("ANY");
    default:
      return QStringLiteral("type %1").arg(type);
  }
}

QString DnsRcodeText(uint32_t code) {
  static const char* const kNames[] = {"NOERROR", "FORMERR", "SERVFAIL", "NXDOMAIN", "NOTIMP", "REFUSED"};
  if (code <= 5) return QString::fromLatin1(kNames[code]);
  return QStringLiteral("RCODE %1").arg(code);
}
