#include "ethernet/analysis/EthProtocolClassification.h"

#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/IpProtocolTexts.h"

QStringList EthProtocolStack(const EthFrameInfo& frame) {
  QStringList names{QStringLiteral("Ethernet")};
  uint16_t type = frame.ethertype;
  if (frame.has_vlan) {
    names << QStringLiteral("VLAN");
    type = frame.vlan.inner_type;
  }
  if (frame.has_llc) {
    names << QStringLiteral("IEEE 802.3 / LLC");
    const QString sap = LlcSapName(frame.llc.dsap);
    names << (sap.isEmpty() ? QStringLiteral("DSAP ") + FormatHex8(frame.llc.dsap) : sap);
    return names;
  }
  if (type <= 1500) {
    names << QStringLiteral("IEEE 802.3 (Length)");
    return names;
  }
  if (!frame.has_ipv4 && !frame.has_ipv6) {
    const QString name = EtherTypeShortName(type);
    names << (name.isEmpty() ? QStringLiteral("EtherType ") + FormatHex16(type) : name);
    if (frame.has_avtp && !frame.avtp.subtype_name.isEmpty()) names << frame.avtp.subtype_name;
    if (frame.HasRcpMessage()) names << QStringLiteral("RCP");
    return names;
  }
  names << (frame.has_ipv4 ? QStringLiteral("IPv4") : QStringLiteral("IPv6"));
  const uint8_t protocol = frame.has_ipv4 ? frame.ipv4.protocol : frame.ipv6.upper_protocol;
  if (!frame.has_udp && !frame.has_tcp) {
    names << IpProtocolName(protocol);
    return names;
  }
  names << (frame.has_udp ? QStringLiteral("UDP") : QStringLiteral("TCP"));
  const QString top = EthTopProtocolName(frame);
  if (!top.isEmpty())
    names << top;
  else if (frame.payload_length > 0)
    names << QStringLiteral("Data");
  else
    names << (frame.has_tcp ? QStringLiteral("(no payload)") : QStringLiteral("(empty)"));
  return names;
}

QString EthTopProtocolName(const EthFrameInfo& frame) {
  if (frame.has_someip) return frame.someip.is_sd ? QStringLiteral("SOME/IP-SD") : QStringLiteral("SOME/IP");
  if (frame.has_doip) return QStringLiteral("DoIP");
  for (const EthDetailSection& section : frame.details) {
    // Network-layer helpers never name the application.
    if (section.title == QLatin1String("ICMP") || section.title == QLatin1String("ICMPv6") ||
        section.title == QLatin1String("IGMP"))
      continue;
    if (section.title.startsWith(QLatin1String("EtherCAT"))) return QStringLiteral("EtherCAT");
    return section.title;
  }
  if (!frame.has_udp && !frame.has_tcp) return QString();
  const bool tcp = frame.has_tcp;
  const uint16_t src = tcp ? frame.tcp.src_port : frame.udp.src_port;
  const uint16_t dst = tcp ? frame.tcp.dst_port : frame.udp.dst_port;
  const QString name = WellKnownPortName(tcp, dst);
  return name.isEmpty() ? WellKnownPortName(tcp, src) : name;
}
