#include "ethernet/analysis/EthInfoTexts.h"

#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/SomeIpMessage.h"

#include <QStringList>

#include <algorithm>

namespace {

uint8_t At(const QByteArray& data, int offset) { return uint8_t(data.at(offset)); }

bool Holds(const QByteArray& data, int offset, int count) {
  return offset >= 0 && count >= 0 && int64_t(offset) + count <= data.size();
}

QString Ipv6At(const QByteArray& data, int offset) {
  return Holds(data, offset, 16) ? Ipv6Text(reinterpret_cast<const uint8_t*>(data.constData()) + offset)
                                 : QString();
}

}  // namespace

QString LowerHexText(uint64_t value, int digits) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

uint16_t ReadBigEndian16(const QByteArray& data, int offset) {
  return Holds(data, offset, 2) ? uint16_t(At(data, offset) << 8 | At(data, offset + 1)) : 0;
}

uint32_t ReadBigEndian32(const QByteArray& data, int offset) {
  return Holds(data, offset, 4)
             ? uint32_t(ReadBigEndian16(data, offset)) << 16 | ReadBigEndian16(data, offset + 2)
             : 0;
}

void InnerTypeAndTagOffset(uint16_t ethertype, const QByteArray& data, uint16_t& inner_type,
                           int& tag_offset) {
  inner_type = ethertype;
  tag_offset = 0;
  if ((ethertype == 0x8100 || ethertype == 0x88A8) && data.size() >= 4) {
    inner_type = ReadBigEndian16(data, 2);
    tag_offset = 4;
  }
}

QString IcmpInfoText(const QByteArray& data, int offset, bool icmpv6, uint8_t& highlight) {
  if (!Holds(data, offset, 4)) return icmpv6 ? QStringLiteral("ICMPv6") : QStringLiteral("ICMP");
  highlight = 3;
  const uint8_t type = At(data, offset);
  const uint8_t code = At(data, offset + 1);
  const QString echo = Holds(data, offset, 8) ? QStringLiteral(" id=%1, seq=%2")
                                                    .arg(LowerHexText(ReadBigEndian16(data, offset + 4), 4))
                                                    .arg(ReadBigEndian16(data, offset + 6))
                                              : QString();
  if (icmpv6) {
    const QString target = Holds(data, offset, 24) ? Ipv6At(data, offset + 8) : QString();
    switch (type) {
      case 1:
        highlight = 4;
        return QStringLiteral("Destination Unreachable");
      case 2:
        highlight = 4;
        return QStringLiteral("Packet Too Big");
      case 3:
        highlight = 4;
        return QStringLiteral("Time Exceeded");
      case 4:
        highlight = 4;
        return QStringLiteral("Parameter Problem");
      case 128:
        return QStringLiteral("Echo (ping) request") + echo;
      case 129:
        return QStringLiteral("Echo (ping) reply") + echo;
      case 130:
        return QStringLiteral("Multicast Listener Query");
      case 131:
        return QStringLiteral("Multicast Listener Report");
      case 132:
        return QStringLiteral("Multicast Listener Done");
      case 133:
        return QStringLiteral("Router Solicitation");
      case 134:
        return QStringLiteral("Router Advertisement");
      case 135:
        return QStringLiteral("Neighbor Solicitation for ") + target;
      case 136:
        return QStringLiteral("Neighbor Advertisement ") + target;
      case 143:
        return QStringLiteral("Multicast Listener Report Message v2");
      default:
        return QStringLiteral("Type %1").arg(type);
    }
  }
  switch (type) {
    case 0:
      return QStringLiteral("Echo (ping) reply") + echo;
    case 3:
      highlight = 4;
      return QStringLiteral("Destination unreachable (code %1)").arg(code);
    case 5:
      return QStringLiteral("Redirect");
    case 8:
      return QStringLiteral("Echo (ping) request") + echo;
    case 11:
      highlight = 4;
      return QStringLiteral("Time-to-live exceeded");
    case 12:
      highlight = 4;
      return QStringLiteral("Parameter problem");
    default:
      return QStringLiteral("Type %1, code %2").arg(type).arg(code);
  }
}

QString DnsInfoText(const QByteArray& data, int offset, int length) {
  const int end = int(std::min<int64_t>(int64_t(offset) + length, data.size()));
  if (length <= 11 || offset < 0 || offset + 12 > end) return QStringLiteral("DNS");
  const uint16_t id = ReadBigEndian16(data, offset);
  const bool response = At(data, offset + 2) & 0x80;
  const int rcode = At(data, offset + 3) & 0x0F;
  QStringList labels;
  int position = offset + 12;
  bool ended_at_zero = false;
  while (position < end) {
    const int n = At(data, position);
    if (n == 0) {
      ended_at_zero = true;
      break;
    }
    if (n >= 64 || position + 1 + n > end) break;
    labels << QString::fromLatin1(data.constData() + position + 1, n);
    position += 1 + n;
  }
  QString type;
  if (ended_at_zero && position + 3 <= end) {
    const uint16_t t = ReadBigEndian16(data, position + 1);
    switch (t) {
      case 1:
        type = QStringLiteral("A");
        break;
      case 5:
        type = QStringLiteral("CNAME");
        break;
      case 12:
        type = QStringLiteral("PTR");
        break;
      case 28:
        type = QStringLiteral("AAAA");
        break;
      case 33:
        type = QStringLiteral("SRV");
        break;
      default:
        type = QStringLiteral("type %1").arg(t);
        break;
    }
  }
  QString text = (response ? QStringLiteral("Standard query response ") : QStringLiteral("Standard query ")) +
                 LowerHexText(id, 4) + QLatin1Char(' ') + type + QLatin1Char(' ') +
                 labels.join(QLatin1Char('.'));
  if (response && rcode == 3)
    text += QStringLiteral(" No such name");
  else if (response && rcode != 0)
    text += QStringLiteral(" (rcode %1)").arg(rcode);
  return text;
}

QString DhcpInfoText(const QByteArray& data, int offset, int length) {
  const int end = int(std::min<int64_t>(int64_t(offset) + length, data.size()));
  if (length < 240 || offset < 0 || offset + 240 > end) return QStringLiteral("DHCP");
  int type = 0;
  int position = offset + 240;
  while (position < end) {
    const int code = At(data, position);
    if (code == 0) {
      ++position;
      continue;
    }
    if (code == 255 || position + 1 >= end) break;
    const int n = At(data, position + 1);
    if (code == 53 && n > 0 && position + 2 < end) type = At(data, position + 2);
    position += 2 + n;
  }
  static const char* const kNames[] = {"Discover", "Offer", "Request", "Decline",
                                       "ACK",      "NAK",   "Release", "Inform"};
  const QString name =
      type >= 1 && type <= 8 ? QString::fromLatin1(kNames[type - 1]) : QStringLiteral("type %1").arg(type);
  return QStringLiteral("DHCP %1 - Transaction ID %2")
      .arg(name, LowerHexText(ReadBigEndian32(data, offset + 4), 8));
}

QString PayloadFirstLine(const QByteArray& data, int offset, int length) {
  if (offset < 0 || offset >= data.size() || length <= 0) return QString();
  QByteArray line = data.mid(offset, std::min({200, length, data.size() - offset}));
  const int cr = line.indexOf('\r');
  if (cr >= 0) {
    line.truncate(cr);
  } else {
    const int lf = line.indexOf('\n');
    if (lf >= 0) line.truncate(lf);
  }
  for (char c : line)
    if (uint8_t(c) < 32 || uint8_t(c) > 126) return QString();
  return QString::fromLatin1(line.left(100));
}

QString SomeIpMessageTypeShortName(uint8_t type) {
  switch (type & ~0x20) {
    case 0x00:
      return QStringLiteral("REQUEST");
    case 0x01:
      return QStringLiteral("REQUEST_NO_RETURN");
    case 0x02:
      return QStringLiteral("NOTIFICATION");
    case 0x40:
      return QStringLiteral("REQUEST_ACK");
    case 0x41:
      return QStringLiteral("REQUEST_NO_RETURN_ACK");
    case 0x42:
      return QStringLiteral("NOTIFICATION_ACK");
    case 0x80:
      return QStringLiteral("RESPONSE");
    case 0x81:
      return QStringLiteral("ERROR");
    case 0xC0:
      return QStringLiteral("RESPONSE_ACK");
    case 0xC1:
      return QStringLiteral("ERROR_ACK");
    default:
      return FormatHex8(type);
  }
}

QString SomeIpSdEntryShortName(const SomeIpSdEntry& entry) {
  const bool live = entry.ttl != 0;
  switch (entry.type) {
    case 0:
      return live ? QStringLiteral("Find") : QStringLiteral("StopFind");
    case 1:
      return live ? QStringLiteral("Offer") : QStringLiteral("StopOffer");
    case 6:
      return live ? QStringLiteral("Subscribe") : QStringLiteral("StopSubscribe");
    case 7:
      return live ? QStringLiteral("SubscribeAck") : QStringLiteral("SubscribeNack");
    default:
      return QStringLiteral("Entry %1").arg(FormatHex8(entry.type));
  }
}

QString SomeIpInfoText(const SomeIpMessage& m) {
  if (m.is_sd) {
    QString text = QStringLiteral("SOME/IP-SD");
    for (int i = 0; i < m.entries.size() && i < 8; ++i)
      text += QStringLiteral(" [%1 %2]")
                  .arg(SomeIpSdEntryShortName(m.entries[i]), SomeIpServiceText(m.entries[i].service_id));
    if (m.entries.size() > 8) text += QStringLiteral(" ... (%1 entries)").arg(m.entries.size());
    return text;
  }
  QString text = QStringLiteral("%1 %2/%3 client %4 session %5")
                     .arg(SomeIpMessageTypeShortName(m.message_type), SomeIpServiceText(m.service_id),
                          SomeIpMethodText(m.service_id, m.method_id), FormatHex16(m.client_id),
                          FormatHex16(m.session_id));
  if ((m.message_type & 0x80) && m.return_code != 0)
    text += QStringLiteral(" return code %1").arg(FormatHex8(m.return_code));
  if (m.has_tp)
    text += QStringLiteral(" [TP offset %1%2]")
                .arg(m.tp_offset)
                .arg(m.tp_more ? QStringLiteral(", more") : QStringLiteral(", last"));
  return text;
}

QString TcpFlagsText(uint16_t flags) {
  static const struct {
    uint16_t bit;
    const char* name;
  } kFlags[] = {{0x02, "SYN"}, {0x01, "FIN"}, {0x04, "RST"}, {0x08, "PSH"}, {0x10, "ACK"}, {0x20, "URG"}};
  QStringList names;
  for (const auto& f : kFlags)
    if (flags & f.bit) names << QLatin1String(f.name);
  return names.join(QStringLiteral(", "));
}

QString PtpMessageTypeName(const QByteArray& data, int offset) {
  if (offset < 0 || offset >= data.size()) return QStringLiteral("PTP");
  static const char* const kNames[] = {"Sync Message",
                                       "Delay_Req Message",
                                       "Path Delay_Req Message",
                                       "Path Delay_Resp Message",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "Follow_Up Message",
                                       "Delay_Resp Message",
                                       "Path Delay_Resp_Follow_Up Message",
                                       "Announce Message",
                                       "Signaling Message",
                                       "Management Message",
                                       "Reserved",
                                       "Reserved"};
  return QString::fromLatin1(kNames[At(data, offset) & 0x0F]);
}
