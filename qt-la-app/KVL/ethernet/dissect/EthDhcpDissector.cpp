#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthProtocolTexts.h"

#include <QStringList>

#include <algorithm>

namespace {

enum class DhcpValue { Ipv4, Ipv4List, Text, Number16, Seconds, MessageType, CodeList, ClientId, Hex };

struct DhcpOption {
  uint8_t code;
  const char* name;
  DhcpValue format;
};

const DhcpOption kOptions[] = {
    {1, "Subnet Mask", DhcpValue::Ipv4},
    {2, "Time Offset", DhcpValue::Hex},
    {3, "Router", DhcpValue::Ipv4List},
    {4, "Time Server", DhcpValue::Ipv4List},
    {6, "Domain Name Server", DhcpValue::Ipv4List},
    {12, "Host Name", DhcpValue::Text},
    {15, "Domain Name", DhcpValue::Text},
    {26, "Interface MTU", DhcpValue::Number16},
    {28, "Broadcast Address", DhcpValue::Ipv4},
    {42, "NTP Servers", DhcpValue::Ipv4List},
    {43, "Vendor-Specific Information", DhcpValue::Hex},
    {50, "Requested IP Address", DhcpValue::Ipv4},
    {51, "IP Address Lease Time", DhcpValue::Seconds},
    {53, "DHCP Message Type", DhcpValue::MessageType},
    {54, "DHCP Server Identifier", DhcpValue::Ipv4},
    {55, "Parameter Request List", DhcpValue::CodeList},
    {56, "Message", DhcpValue::Text},
    {57, "Maximum DHCP Message Size", DhcpValue::Number16},
    {58, "Renewal (T1) Time", DhcpValue::Seconds},
    {59, "Rebinding (T2) Time", DhcpValue::Seconds},
    {60, "Vendor Class Identifier", DhcpValue::Text},
    {61, "Client Identifier", DhcpValue::ClientId},
    {66, "TFTP Server Name", DhcpValue::Text},
    {67, "Bootfile Name", DhcpValue::Text},
    {82, "Relay Agent Information", DhcpValue::Hex},
    {119, "Domain Search", DhcpValue::Hex},
    {121, "Classless Static Route", DhcpValue::Hex},
};

const DhcpOption* FindOption(uint8_t code) {
  for (const DhcpOption& o : kOptions)
    if (o.code == code) return &o;
  return nullptr;
}

QString OptionValue(uint8_t code, const uint8_t* v, int n) {
  const DhcpOption* option = FindOption(code);
  const QString hex = FormatHexBytes(v, n, 16);
  switch (option ? option->format : DhcpValue::Hex) {
    case DhcpValue::Ipv4:
      return n >= 4 ? Ipv4Text(v) : hex;
    case DhcpValue::Ipv4List: {
      QStringList addresses;
      for (int i = 0; i + 4 <= n; i += 4) addresses << Ipv4Text(v + i);
      return addresses.join(QStringLiteral(", "));
    }
    case DhcpValue::Text:
      return PrintableText(v, n);
    case DhcpValue::Number16:
      return n >= 2 ? QString::number(v[0] << 8 | v[1]) : hex;
    case DhcpValue::Seconds:
      return n >= 4 ? QStringLiteral("%1 s").arg(uint32_t(v[0]) << 24 | uint32_t(v[1]) << 16 |
                                                 uint32_t(v[2]) << 8 | v[3])
                    : hex;
    case DhcpValue::MessageType: {
      if (n < 1) return QString();
      const QString name = DhcpMessageTypeName(v[0]);
      return name.isEmpty() ? QString::number(v[0]) : QStringLiteral("%1 (%2)").arg(v[0]).arg(name);
    }
    case DhcpValue::CodeList: {
      QStringList codes;
      for (int i = 0; i < n && i < 32; ++i) codes << QString::number(v[i]);
      return codes.join(QStringLiteral(", "));
    }
    case DhcpValue::ClientId:
      return (n == 7 && v[0] == 1) ? QStringLiteral("Ethernet %1").arg(MacText(v + 1)) : hex;
    case DhcpValue::Hex:
      return hex;
  }
  return hex;
}

// Walks the options from offset 240: pad (0) is one byte, 255 ends the
// list, a cut option ends it without being visited.
template <typename Visit>
void WalkOptions(const uint8_t* b, int32_t length, Visit visit) {
  int64_t position = 240;
  while (position < length && b[position] != 255) {
    const uint8_t code = b[position];
    if (code == 0) {
      ++position;
      continue;
    }
    if (position + 2 > length) return;
    const int n = b[position + 1];
    const int64_t next = position + 2 + n;
    if (next > length) return;
    if (!visit(code, b + position + 2, n)) return;
    position = next;
  }
}

QString NulTerminatedText(const uint8_t* b, int max) {
  int n = 0;
  while (n < max && b[n] != 0) ++n;
  return PrintableText(b, n);
}

}  // namespace

QString DhcpOptionName(uint8_t code) {
  const DhcpOption* option = FindOption(code);
  return option ? QString::fromLatin1(option->name) : QStringLiteral("Option %1").arg(code);
}

QString FormatHexBytes(const uint8_t* bytes, int32_t count, int32_t max_shown) {
  if (!bytes || count <= 0) return QString();
  static const char kHex[] = "0123456789ABCDEF";
  const int shown = std::min(count, max_shown);
  QString text;
  text.reserve(shown * 3 + 4);
  for (int i = 0; i < shown; ++i) {
    if (i) text += QLatin1Char(' ');
    text += QLatin1Char(kHex[bytes[i] >> 4]);
    text += QLatin1Char(kHex[bytes[i] & 15]);
  }
  if (count > max_shown) text += QStringLiteral(" ...");
  return text;
}

void DissectDhcp(const uint8_t* b, int32_t length, EthDetailList& details) {
  if (!b || length < 240 || b[236] != 99 || b[237] != 130 || b[238] != 83 || b[239] != 99) return;
  int message_type = 0;
  WalkOptions(b, length, [&](uint8_t code, const uint8_t* v, int n) {
    if (code == 53 && n >= 1) message_type = v[0];
    return true;
  });
  EthDetailSection s;
  s.title = QStringLiteral("DHCP");
  s.color = QStringLiteral("#FEF5E7");
  const QString type_name = DhcpMessageTypeName(uint8_t(message_type));
  s.AddLine(QStringLiteral("Message Type"),
            (b[0] == 1 ? QStringLiteral("Boot Request") : QStringLiteral("Boot Reply")) +
                (type_name.isEmpty() ? QString() : QStringLiteral(" -- DHCP %1").arg(type_name)));
  s.AddLine(QStringLiteral("Hardware Type / Length"),
            QStringLiteral("%1%2 / %3")
                .arg(b[1])
                .arg(b[1] == 1 ? QStringLiteral(" (Ethernet)") : QString())
                .arg(b[2]));
  s.AddLine(QStringLiteral("Hops"), QString::number(b[3]));
  s.AddLine(QStringLiteral("Transaction ID"),
            HexValueText(uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7], 8));
  const uint16_t flags = uint16_t(b[10] << 8 | b[11]);
  s.AddLine(QStringLiteral("Seconds / Flags"),
            QStringLiteral("%1 / %2%3")
                .arg(b[8] << 8 | b[9])
                .arg(HexValueText(flags, 4))
                .arg((flags & 0x8000) ? QStringLiteral(" (broadcast)") : QString()));
  s.AddLine(QStringLiteral("Client IP"), Ipv4Text(b + 12));
  s.AddLine(QStringLiteral("Your (client) IP"), Ipv4Text(b + 16));
  s.AddLine(QStringLiteral("Next Server IP"), Ipv4Text(b + 20));
  s.AddLine(QStringLiteral("Relay Agent IP"), Ipv4Text(b + 24));
  const int hardware_length = b[2];
  if (hardware_length == 6)
    s.AddLine(QStringLiteral("Client MAC"), MacText(b + 28));
  else if (hardware_length >= 1 && hardware_length <= 16)
    s.AddLine(QStringLiteral("Client Hardware Address"), FormatHexBytes(b + 28, hardware_length, 16));
  if (b[44] != 0) s.AddLine(QStringLiteral("Server Host Name"), NulTerminatedText(b + 44, 64));
  if (b[108] != 0) s.AddLine(QStringLiteral("Boot File Name"), NulTerminatedText(b + 108, 128));
  int listed = 0;
  WalkOptions(b, length, [&](uint8_t code, const uint8_t* v, int n) {
    if (listed >= 40) return false;
    s.AddLine(DhcpOptionName(code), OptionValue(code, v, n));
    ++listed;
    return true;
  });
  details.push_back(s);
}
