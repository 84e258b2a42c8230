#include "ethernet/dissect/IpProtocolTexts.h"

#include "ethernet/dissect/EthProtocolTexts.h"

namespace {

// Hex digits in capitals, "0x" kept lower case: the engine's detail texts
// keep only the digits upper case.
QString UpperHex2(uint8_t value) {
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString IpProtocolName(uint8_t protocol) {
  switch (protocol) {
    case 0:
      return QStringLiteral("IPv6 Hop-by-Hop Option");
    case 1:
      return QStringLiteral("ICMP");
    case 2:
      return QStringLiteral("IGMP");
    case 6:
      return QStringLiteral("TCP");
    case 17:
      return QStringLiteral("UDP");
    case 41:
      return QStringLiteral("IPv6 (encapsulation)");
    case 43:
      return QStringLiteral("IPv6 Routing Header");
    case 44:
      return QStringLiteral("IPv6 Fragment Header");
    case 47:
      return QStringLiteral("GRE");
    case 50:
      return QStringLiteral("ESP");
    case 51:
      return QStringLiteral("AH");
    case 58:
      return QStringLiteral("ICMPv6");
    case 60:
      return QStringLiteral("IPv6 Destination Options");
    case 89:
      return QStringLiteral("OSPF");
    case 132:
      return QStringLiteral("SCTP");
    default:
      return QStringLiteral("Protocol 0x%1").arg(UpperHex2(protocol));
  }
}

QString PortText(bool is_tcp, uint16_t port) {
  const QString name = WellKnownPortName(is_tcp, port);
  return name.isEmpty() ? QString::number(port) : QStringLiteral("%1 (%2)").arg(port).arg(name);
}

QString AvtpSubtypeName(uint8_t subtype, bool& is_control) {
  is_control = false;
  switch (subtype) {
    case 0x00:
      return QStringLiteral("IEC 61883/IIDC");
    case 0x01:
      return QStringLiteral("MMA Streams");
    case 0x02:
      return QStringLiteral("AAF (Audio)");
    case 0x03:
      return QStringLiteral("CVF (Compressed Video)");
    case 0x04:
      return QStringLiteral("CRF (Clock Reference)");
    case 0x05:
      return QStringLiteral("TSCF (Time-Sync Control)");
    case 0x06:
      return QStringLiteral("SVF (SDI Video)");
    case 0x07:
      return QStringLiteral("RVF (Raw Video)");
    case 0x82:
      is_control = true;
      return QStringLiteral("NTSCF (Non-Time-Sync Control)");
    case 0xFA:
      is_control = true;
      return QStringLiteral("ADP (AVDECC Discovery)");
    case 0xFB:
      is_control = true;
      return QStringLiteral("AECP (AVDECC Enumeration/Control)");
    case 0xFC:
      is_control = true;
      return QStringLiteral("ACMP (AVDECC Connection Mgmt)");
    case 0xFE:
      is_control = true;
      return QStringLiteral("MAAP");
    case 0xFF:
      return QStringLiteral("EF_CONTROL (Experimental)");
    default:
      return QStringLiteral("Reserved/Vendor (0x%1)").arg(UpperHex2(subtype));
  }
}
