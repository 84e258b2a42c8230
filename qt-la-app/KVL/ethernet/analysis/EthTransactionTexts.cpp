#include "ethernet/analysis/EthTransactionTexts.h"

#include "ethernet/dissect/EthDissectors.h"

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
  // Transactions name the common record types as the dissector does and
  // give the rest by number.
  switch (type) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 12:
    case 15:
    case 16:
    case 28:
    case 33:
    case 255:
      return DnsTypeName(uint16_t(type));
    default:
      return QStringLiteral("type %1").arg(type);
  }
}

QString DnsRcodeText(uint32_t code) {
  static const char* const kNames[] = {"NOERROR", "FORMERR", "SERVFAIL", "NXDOMAIN", "NOTIMP", "REFUSED"};
  if (code <= 5) return QString::fromLatin1(kNames[code]);
  return QStringLiteral("RCODE %1").arg(code);
}
