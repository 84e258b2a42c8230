#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthProtocolTexts.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kMaxListedLines = 24;
constexpr int kMaxPointerJumps = 32;
constexpr int kMaxNameLength = 255;

uint16_t Be16(const uint8_t* b) { return uint16_t(b[0] << 8 | b[1]); }
uint32_t Be32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

QString OpcodeName(int opcode) {
  switch (opcode) {
    case 0:
      return QStringLiteral("Standard query");
    case 1:
      return QStringLiteral("Inverse query");
    case 2:
      return QStringLiteral("Server status");
    default:
      return QStringLiteral("Opcode %1").arg(opcode);
  }
}

QString RcodeName(int rcode) {
  switch (rcode) {
    case 0:
      return QStringLiteral("No error");
    case 1:
      return QStringLiteral("Format error");
    case 2:
      return QStringLiteral("Server failure");
    case 3:
      return QStringLiteral("Name error (NXDOMAIN)");
    case 4:
      return QStringLiteral("Not implemented");
    case 5:
      return QStringLiteral("Refused");
    default:
      return QStringLiteral("Rcode %1").arg(rcode);
  }
}

QString BytesText(int32_t n) { return QStringLiteral("%1 bytes").arg(n); }

}  // namespace

QString DnsTypeName(uint16_t type) {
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
    case 41:
      return QStringLiteral("OPT");
    case 43:
      return QStringLiteral("DS");
    case 46:
      return QStringLiteral("RRSIG");
    case 47:
      return QStringLiteral("NSEC");
    case 48:
      return QStringLiteral("DNSKEY");
    case 64:
      return QStringLiteral("SVCB");
    case 65:
      return QStringLiteral("HTTPS");
    case 252:
      return QStringLiteral("AXFR");
    case 255:
      return QStringLiteral("ANY");
    default:
      return QStringLiteral("TYPE%1").arg(type);
  }
}

QString DnsClassName(uint16_t dns_class) {
  const int c = dns_class & 0x7FFF;
  switch (c) {
    case 1:
      return QStringLiteral("IN");
    case 3:
      return QStringLiteral("CH");
    case 4:
      return QStringLiteral("HS");
    case 255:
      return QStringLiteral("ANY");
    default:
      return QStringLiteral("CLASS%1").arg(c);
  }
}

int32_t DnsReadName(const uint8_t* m, int32_t message_length, int32_t offset, QString& name_out) {
  name_out.clear();
  int64_t position = offset;
  int64_t return_position = -1;
  int jumps = 0;
  while (position >= 0 && position < message_length) {
    const uint8_t byte = m[position];
    if (byte == 0) {
      if (name_out.isEmpty()) name_out = QStringLiteral("<Root>");
      return int32_t(return_position >= 0 ? return_position : position + 1);
    }
    if (byte >= 0xC0) {
      if (position + 1 >= message_length) return -1;
      if (return_position < 0) return_position = position + 2;
      position = (byte & 0x3F) * 256 + m[position + 1];
      if (++jumps > kMaxPointerJumps) return -1;
      continue;
    }
    if (byte >= 64) return -1;
    const int64_t end = position + 1 + byte;
    if (end > message_length) return -1;
    if (!name_out.isEmpty()) name_out += QLatin1Char('.');
    name_out += PrintableText(m + position + 1, byte);
    if (name_out.size() > kMaxNameLength) return -1;
    position = end;
  }
  return -1;
}

QString DnsRecordDataText(const uint8_t* m, int32_t message_length, uint16_t type, int32_t data_offset,
                          int32_t data_length) {
  const uint8_t* d = m + data_offset;
  QString name;
  switch (type) {
    case 1:
      return data_length == 4 ? Ipv4Text(d) : BytesText(data_length);
    case 2:
    case 5:
    case 12:
      return DnsReadName(m, message_length, data_offset, name) < 0 ? BytesText(data_length) : name;
    case 6: {
      QString mailbox;
      const int32_t next = DnsReadName(m, message_length, data_offset, name);
      if (next < 0 || DnsReadName(m, message_length, next, mailbox) < 0) return BytesText(data_length);
      return QStringLiteral("%1 %2").arg(name, mailbox);
    }
    case 15:
      if (data_length < 3 || DnsReadName(m, message_length, data_offset + 2, name) < 0)
        return BytesText(data_length);
      return QStringLiteral("preference %1, %2").arg(Be16(d)).arg(name);
    case 16: {
      QStringList strings;
      int i = 0;
      while (i < data_length) {
        const int n = d[i];
        if (i + 1 + n > data_length) break;
        strings << QStringLiteral("\"%1\"").arg(PrintableText(d + i + 1, n));
        i += 1 + n;
      }
      return strings.join(QLatin1Char(' '));
    }
    case 28:
      return data_length == 16 ? Ipv6Text(d) : BytesText(data_length);
    case 33:
      if (data_length < 7 || DnsReadName(m, message_length, data_offset + 6, name) < 0)
        return BytesText(data_length);
      return QStringLiteral("priority %1, weight %2, port %3, %4")
          .arg(Be16(d))
          .arg(Be16(d + 2))
          .arg(Be16(d + 4))
          .arg(name);
    default:
      return BytesText(data_length);
  }
}

void DissectDns(const uint8_t* bytes, int32_t length, bool is_tcp, EthDetailList& details) {
  if (!bytes) return;
  const uint8_t* m = bytes;
  int32_t n = length;
  if (is_tcp) {
    if (length < 2) return;
    m = bytes + 2;
    n = std::min<int32_t>(Be16(bytes), length - 2);
  }
  if (n < 12) return;
  EthDetailSection s;
  s.title = QStringLiteral("DNS");
  s.color = QStringLiteral("#E9F7EF");
  const uint16_t flags = Be16(m + 2);
  const bool response = flags & 0x8000;
  QStringList words;
  words << (response ? QStringLiteral("Response") : QStringLiteral("Query"))
        << OpcodeName((flags >> 11) & 0xF);
  if (flags & 0x0400) words << QStringLiteral("Authoritative");
  if (flags & 0x0200) words << QStringLiteral("Truncated");
  if (flags & 0x0100) words << QStringLiteral("Recursion desired");
  if (flags & 0x0080) words << QStringLiteral("Recursion available");
  if (flags & 0x0020) words << QStringLiteral("Authenticated data");
  if (flags & 0x0010) words << QStringLiteral("Checking disabled");
  if (response) words << RcodeName(flags & 0xF);
  const int counts[4] = {Be16(m + 4), Be16(m + 6), Be16(m + 8), Be16(m + 10)};
  s.AddLine(QStringLiteral("Transaction ID"), HexValueText(Be16(m), 4));
  s.AddLine(QStringLiteral("Flags"),
            QStringLiteral("%1 (%2)").arg(HexValueText(flags, 4), words.join(QStringLiteral(", "))));
  s.AddLine(QStringLiteral("Questions / Answers"), QStringLiteral("%1 / %2").arg(counts[0]).arg(counts[1]));
  s.AddLine(QStringLiteral("Authority / Additional"),
            QStringLiteral("%1 / %2").arg(counts[2]).arg(counts[3]));

  int lines = 0;
  int32_t position = 12;
  QString name;
  for (int q = 0; q < counts[0] && position < n; ++q) {
    const int32_t after = DnsReadName(m, n, position, name);
    if (after < 0 || after + 4 > n) {
      details.push_back(s);
      return;
    }
    if (lines < kMaxListedLines)
      s.AddLine(QStringLiteral("Query %1").arg(lines + 1),
                QStringLiteral("%1, type %2, class %3")
                    .arg(name, DnsTypeName(Be16(m + after)), DnsClassName(Be16(m + after + 2))));
    ++lines;
    position = after + 4;
  }
  static const char* const kParts[] = {"Answer", "Authority", "Additional"};
  for (int part = 0; part < 3; ++part) {
    for (int index = 1; index <= counts[part + 1]; ++index) {
      if (position >= n) break;
      const int32_t after = DnsReadName(m, n, position, name);
      if (after < 0 || int64_t(after) + 10 > n) {
        details.push_back(s);
        return;
      }
      const uint16_t type = Be16(m + after);
      const uint16_t dns_class = Be16(m + after + 2);
      const uint32_t ttl = Be32(m + after + 4);
      const int32_t data_length = Be16(m + after + 8);
      const int32_t data_offset = after + 10;
      if (int64_t(data_offset) + data_length > n) {
        details.push_back(s);
        return;
      }
      position = data_offset + data_length;
      if (lines < kMaxListedLines) {
        const QString label = QStringLiteral("%1 %2").arg(QLatin1String(kParts[part])).arg(index);
        if (type == 41)
          s.AddLine(label, QStringLiteral("EDNS0 OPT, UDP payload size %1").arg(dns_class));
        else
          // One arg() call: names from the wire may hold "%1".
          s.AddLine(label, QStringLiteral("%1, %2 %3, TTL %4, %5")
                               .arg(name, DnsTypeName(type), DnsClassName(dns_class), QString::number(ttl),
                                    DnsRecordDataText(m, n, type, data_offset, data_length)));
      }
      ++lines;
    }
  }
  if (lines > kMaxListedLines)
    s.AddLine(QStringLiteral("..."), QStringLiteral("%1 more record(s)").arg(lines - kMaxListedLines));
  details.push_back(s);
}
