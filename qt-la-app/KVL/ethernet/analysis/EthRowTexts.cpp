// The packet list's row texts: basics, fragments, Protocol and Info columns
// and the highlight class.
#include "ethernet/analysis/EthInfoTexts.h"
#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthPacketRow.h"
#include "ethernet/analysis/EthRowProtocol.h"
#include "ethernet/analysis/IpFragmentInfo.h"
#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/dissect/IpProtocolTexts.h"

#include <QStringList>

namespace {

const QChar kArrow(0x2192);

uint8_t At(const QByteArray& data, int offset) { return uint8_t(data.at(offset)); }

bool PayloadAvailable(const EthFrameInfo& f, const QByteArray& data) {
  return f.payload_offset >= 0 && f.payload_length >= 1 &&
         int64_t(f.payload_offset) + f.payload_length <= data.size();
}

QString ArpText(const QByteArray& d, int tag, uint8_t& highlight) {
  highlight = 2;
  if (d.size() < tag + 28 || ReadBigEndian16(d, tag + 2) != 0x0800) return QString();
  const auto* b = reinterpret_cast<const uint8_t*>(d.constData());
  const uint16_t opcode = ReadBigEndian16(d, tag + 6);
  const QString sender = Ipv4Text(b + tag + 14), target = Ipv4Text(b + tag + 24);
  const QString mac = MacText(b + tag + 8).toLower().replace(QLatin1Char('-'), QLatin1Char(':'));
  if (opcode == 1)
    return sender == target ? QStringLiteral("ARP Announcement for ") + sender
                            : QStringLiteral("Who has %1? Tell %2").arg(target, sender);
  if (opcode == 2) return QStringLiteral("%1 is at %2").arg(sender, mac);
  return QStringLiteral("ARP opcode %1").arg(opcode);
}

QString IgmpText(const QByteArray& d, int header, uint8_t& highlight) {
  highlight = 5;
  const auto* b = reinterpret_cast<const uint8_t*>(d.constData());
  const uint8_t type = At(d, header);
  switch (type) {
    case 0x11:
      return QStringLiteral("Membership Query");
    case 0x12:
    case 0x16:
      return QStringLiteral("Membership Report group ") + Ipv4Text(b + header + 4);
    case 0x17:
      return QStringLiteral("Leave Group ") + Ipv4Text(b + header + 4);
    case 0x22:
      return QStringLiteral("Membership Report (v3), %1 group record(s)").arg(ReadBigEndian16(d, header + 6));
    default:
      return QStringLiteral("IGMP type %1").arg(LowerHexText(type, 2));
  }
}

QString SomeIpList(const QVector<SomeIpMessage>& messages) {
  QStringList texts;
  for (const SomeIpMessage& m : messages) texts << SomeIpInfoText(m);
  return texts.join(QStringLiteral(", "));
}

QString TcpText(const EthFrameInfo& f, const QByteArray& d, const QString& top,
                const QVector<SomeIpMessage>& someip, bool someip_stream, uint8_t& highlight) {
  const bool available = PayloadAvailable(f, d);
  const QString tcp =
      QStringLiteral("%1 %2 %3 [%4] Seq=%5 Ack=%6 Win=%7 Len=%8")
          .arg(QString::number(f.tcp.src_port), QString(kArrow), QString::number(f.tcp.dst_port),
               TcpFlagsText(f.tcp.flags), QString::number(f.tcp.seq), QString::number(f.tcp.ack),
               QString::number(f.tcp.window), QString::number(available ? f.payload_length : 0));
  const auto either = [&](uint16_t port) { return f.tcp.src_port == port || f.tcp.dst_port == port; };
  if (f.tcp.flags & 0x04)
    highlight = 8;
  else if (f.tcp.flags & 0x03)
    highlight = 7;
  else if (either(80) || either(8080))
    highlight = 6;
  else
    highlight = 9;
  if (!someip.isEmpty()) return SomeIpList(someip);
  if (someip_stream) return available ? QStringLiteral("[TCP segment of a reassembled PDU] ") + tcp : tcp;
  if (available &&
      (top == QLatin1String("HTTP") || top == QLatin1String("RTSP") || top == QLatin1String("SIP"))) {
    const QString line = PayloadFirstLine(d, f.payload_offset, f.payload_length);
    return line.isEmpty() ? tcp : line;
  }
  return tcp;
}

QString UdpText(const EthPacketContext& c, const QByteArray& d, const QString& top,
                const QVector<SomeIpMessage>& someip, uint8_t& highlight) {
  const EthFrameInfo& f = *c.frame;
  const bool available = PayloadAvailable(f, d);
  const QString udp = QStringLiteral("%1 %2 %3 Len=%4")
                          .arg(QString::number(c.src_port), QString(kArrow), QString::number(c.dst_port),
                               QString::number(available ? f.payload_length : 0));
  highlight = 10;
  if (!someip.isEmpty()) return SomeIpList(someip);
  if (f.has_doip) return f.doip.payload_type_name;
  if (!available) return udp;
  const auto either = [&](uint16_t port) { return c.src_port == port || c.dst_port == port; };
  if (either(53) || either(5353) || either(5355)) return DnsInfoText(d, f.payload_offset, f.payload_length);
  if (either(67) || either(68)) return DhcpInfoText(d, f.payload_offset, f.payload_length);
  if (top == QLatin1String("SIP")) {
    const QString line = PayloadFirstLine(d, f.payload_offset, f.payload_length);
    if (line.isEmpty()) return udp;
    return line.startsWith(QLatin1String("SIP/")) ? QStringLiteral("Status: ") + line.mid(8)
                                                  : QStringLiteral("Request: ") + line;
  }
  return udp;
}

QString AvtpText(const EthFrameInfo& f, uint8_t& highlight) {
  if (f.acf_messages.isEmpty()) {
    QString text = f.avtp.subtype_name;
    if (f.avtp.sv && !f.avtp.is_control)
      text += QStringLiteral(", stream %1, seq %2")
                  .arg(QStringLiteral("%1").arg(f.avtp.stream_id, 16, 16, QLatin1Char('0')).toUpper())
                  .arg(f.avtp.sequence);
    return text;
  }
  QStringList texts;
  for (int i = 0; i < f.acf_messages.size() && i < 8; ++i) {
    const AcfMessage& m = f.acf_messages[i];
    texts << (m.is_rcp ? m.InfoText() : QStringLiteral("ACF %1").arg(AcfMessageTypeName(m.type)));
  }
  if (f.acf_messages.size() > 8) texts << QStringLiteral("... (%1 messages)").arg(f.acf_messages.size());
  for (const AcfMessage& m : f.acf_messages)
    if (m.is_rcp && m.rsp && m.err) highlight = 11;
  return texts.join(QStringLiteral(", "));
}

}  // namespace

bool IsBroadcastMacText(const QString& text) {
  QString hex = text;
  hex.remove(QLatin1Char('-')).remove(QLatin1Char(':'));
  return hex.compare(QLatin1String("ffffffffffff"), Qt::CaseInsensitive) == 0;
}

QString TlsVersionName(uint8_t major, uint8_t minor) {
  static const char* const kNames[] = {"SSLv3", "TLSv1", "TLSv1.1", "TLSv1.2", "TLSv1.3"};
  return major == 3 && minor <= 4 ? QString::fromLatin1(kNames[minor]) : QString();
}

void EthPacketRow::FillBasics(const EthernetReportPacket& packet, int32_t frame_length) {
  row = packet.row;
  time_ps = packet.time_ps;
  length = frame_length;
  source = packet.src;
  destination = packet.dst;
  uint16_t inner = 0;
  int tag = 0;
  InnerTypeAndTagOffset(packet.ethertype, packet.data, inner, tag);
  protocol = EtherTypeShortName(inner);
  if (protocol.isEmpty()) protocol = LowerHexText(inner, 4);
  info = EtherTypeDescription(inner);
  if (info.isEmpty()) info = QStringLiteral("EtherType %1").arg(LowerHexText(inner, 4));
  protocol_path = QStringLiteral("eth");
  if (IsBroadcastMacText(packet.dst)) highlight = 1;
}

void EthPacketRow::FillFragment(const IpFragmentInfo& fragment) {
  source = fragment.src_address;
  destination = fragment.dst_address;
  protocol = fragment.is_ipv6 ? QStringLiteral("IPv6") : QStringLiteral("IPv4");
  info = QStringLiteral("Fragmented IP protocol (proto=%1 %2, off=%3, ID=%4)")
             .arg(IpProtocolName(fragment.protocol), QString::number(fragment.protocol),
                  QString::number(fragment.offset),
                  LowerHexText(fragment.identification, fragment.is_ipv6 ? 8 : 4));
  protocol_path =
      fragment.is_ipv6 ? QStringLiteral("eth:ipv6:fragment") : QStringLiteral("eth:ipv4:fragment");
}

void EthPacketContext::FillRowTexts(const QStringList& stack, const QVector<SomeIpMessage>& someip,
                                    bool someip_stream, int fragments, EthPacketRow& r) const {
  const EthFrameInfo& f = *frame;
  const QByteArray& d = packet->data;
  QStringList path;
  for (QString name : stack) {
    name = name.toLower();
    name.remove(QLatin1Char(' ')).remove(QLatin1Char('/')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    path << name;
  }
  r.protocol_path = path.join(QLatin1Char(':'));
  if (has_ip) {
    r.source = src_ip;
    r.destination = dst_ip;
  }
  QString protocol = stack.isEmpty() ? QString() : stack.last();
  if ((protocol == QLatin1String("Data") || protocol.startsWith(QLatin1Char('('))) && stack.size() >= 2)
    protocol = stack.at(stack.size() - 2);
  if (someip_stream && protocol == QLatin1String("TCP")) protocol = QStringLiteral("SOME/IP");
  if (f.has_avtp) protocol = QStringLiteral("AVTP");
  const QString top = stack.isEmpty() ? QString() : stack.last();

  uint16_t inner = 0;
  int tag = 0;
  InnerTypeAndTagOffset(packet->ethertype, d, inner, tag);
  QString info;
  if (inner == 0x0806 || inner == 0x8035) {
    protocol = inner == 0x0806 ? QStringLiteral("ARP") : QStringLiteral("RARP");
    info = ArpText(d, tag, r.highlight);
  } else if (has_ip) {
    const uint8_t number = f.has_ipv4 ? f.ipv4.protocol : f.ipv6.upper_protocol;
    const int header = f.has_ipv4 ? tag + 4 * (d.size() > tag ? (At(d, tag) & 0x0F) : 0)
                                  : tag + 40 + f.ipv6.ext_headers_length;
    if (number == 1 && f.has_ipv4)
      info = IcmpInfoText(d, header, false, r.highlight);
    else if (number == 58 && f.has_ipv6)
      info = IcmpInfoText(d, header, true, r.highlight);
    else if (number == 2 && header >= 0 && int64_t(header) + 8 <= d.size())
      info = IgmpText(d, header, r.highlight);
    else if (is_tcp)
      info = TcpText(f, d, top, someip, someip_stream, r.highlight);
    else if (is_udp)
      info = UdpText(*this, d, top, someip, r.highlight);
    else
      info = QStringLiteral("%1 (protocol %2)").arg(IpProtocolName(number)).arg(number);
  } else if (f.has_avtp) {
    info = AvtpText(f, r.highlight);
  } else if (inner == 0x88F7) {
    protocol = QStringLiteral("PTP");
    info = PtpMessageTypeName(d, tag);
  } else if (f.has_llc) {
    protocol = QStringLiteral("LLC");
    const QString dsap = LlcSapName(f.llc.dsap);
    info = QStringLiteral("DSAP %1 SSAP %2")
               .arg(dsap.isEmpty() ? FormatHex8(f.llc.dsap) : dsap, FormatHex8(f.llc.ssap));
  }
  if (!info.isEmpty()) r.info = info;
  r.protocol = RefineProtocolName(protocol, f, d, tag, inner, !someip.isEmpty());
  if (fragments > 0)
    r.info +=
        QStringLiteral(" [reassembled from %1 fragments, first in #%2]").arg(fragments).arg(packet->row);
  if (r.highlight == 0 && IsBroadcastMacText(f.dst)) r.highlight = 1;
}

QString RefineProtocolName(const QString& protocol, const EthFrameInfo& f, const QByteArray& d, int tag,
                           uint16_t inner, bool has_someip_messages) {
  if (!f.has_tcp && !f.has_udp) {
    if (protocol == QLatin1String("IGMP") && f.has_ipv4) {
      const int header = tag + 4 * f.ipv4.ihl;
      if (int64_t(header) + 2 > d.size()) return protocol;
      switch (At(d, header)) {
        case 0x11:
          if (int(f.ipv4.total_length) - 4 * f.ipv4.ihl >= 12) return QStringLiteral("IGMPv3");
          return At(d, header + 1) != 0 ? QStringLiteral("IGMPv2") : QStringLiteral("IGMPv1");
        case 0x12:
          return QStringLiteral("IGMPv1");
        case 0x16:
        case 0x17:
          return QStringLiteral("IGMPv2");
        case 0x22:
          return QStringLiteral("IGMPv3");
        default:
          return protocol;
      }
    }
    const int after_tag = d.size() - tag;
    if (inner == 0x88A4) return QStringLiteral("ECAT");
    if (inner == 0x88F7 && after_tag >= 2) return QStringLiteral("PTPv%1").arg(At(d, tag + 1) & 0x0F);
    if (inner == 0x8892 && after_tag >= 2) {
      const uint16_t id = ReadBigEndian16(d, tag);
      if (id >= 0xFEFC && id <= 0xFEFF) return QStringLiteral("PN-DCP");
      if (id == 0xFC01 || id == 0xFE01) return QStringLiteral("PNIO-AL");
      if ((id >= 0x0100 && id <= 0xFEFF) || id >= 0xFF90) return QStringLiteral("PNIO");
      return QStringLiteral("PN-PTCP");
    }
    if (f.HasRcpMessage()) return QStringLiteral("RCP");
    if (f.has_avtp) {
      const uint8_t s = f.avtp.subtype;
      if (s == 0xFA || s == 0xFB || s == 0xFC) return QStringLiteral("IEEE1722-1");
      if (s == 0xFE) return QStringLiteral("MAAP");
      return QStringLiteral("IEEE1722");
    }
    if (inner == 0x888E) return QStringLiteral("EAPOL");
    if (inner == 0x0842) return QStringLiteral("WOL");
    if (inner == 0x88AB) return QStringLiteral("EPL");
    if (inner == 0x8809 && after_tag >= 1 && At(d, tag) == 1) return QStringLiteral("LACP");
    return protocol;
  }
  const QString transport = f.has_tcp ? QStringLiteral("TCP") : QStringLiteral("UDP");
  if (!PayloadAvailable(f, d)) return transport;
  const QByteArray payload = d.mid(f.payload_offset, f.payload_length);
  if (protocol == QLatin1String("SOME/IP") && f.has_tcp && !has_someip_messages) return transport;
  if (protocol == QLatin1String("HTTP") || protocol == QLatin1String("RTSP") ||
      (protocol == QLatin1String("SIP") && f.has_tcp)) {
    const QString line = PayloadFirstLine(d, f.payload_offset, f.payload_length);
    if (!line.contains(protocol + QLatin1Char('/'))) return transport;
  }
  if (protocol == QLatin1String("SIP") || protocol == QLatin1String("SIP/SDP")) {
    const int blank = payload.indexOf("\r\n\r\n");
    if (blank < 0) return QStringLiteral("SIP");
    return payload.left(blank).toLower().contains("application/sdp") ? QStringLiteral("SIP/SDP")
                                                                     : QStringLiteral("SIP");
  }
  if (protocol == QLatin1String("HTTPS")) {
    const auto* p = reinterpret_cast<const uint8_t*>(payload.constData());
    if (payload.size() < 5 || p[0] < 0x14 || p[0] > 0x17) return transport;
    const QString name = (payload.size() >= 11 && p[0] == 0x16 && (p[5] == 1 || p[5] == 2))
                             ? TlsVersionName(p[9], p[10])
                             : TlsVersionName(p[1], p[2]);
    return name.isEmpty() ? transport : name;
  }
  if (protocol == QLatin1String("RTP") || protocol == QLatin1String("RTCP")) return transport;
  if (protocol == QLatin1String("NBDS"))
    return payload.contains("\\MAILSLOT\\BROWSE") ? QStringLiteral("BROWSER") : QStringLiteral("NBDS");
  if (protocol == QLatin1String("DB-LSP-DISC"))
    return payload.startsWith('{') ? QStringLiteral("DB-LSP-DISC/JSON") : protocol;
  if (protocol == QLatin1String("WS-Discovery"))
    return payload.startsWith('<') ? QStringLiteral("UDP/XML") : transport;
  if (protocol == QLatin1String("PTP") && payload.size() >= 2)
    return QStringLiteral("PTPv%1").arg(uint8_t(payload.at(1)) & 0x0F);
  if (protocol == QLatin1String("EtherCAT")) return QStringLiteral("ECAT");
  return protocol;
}
