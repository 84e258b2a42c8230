#include "ethernet/dissect/EthProtocolTexts.h"

#include "ethernet/dissect/EthFrameInfo.h"

#include <iterator>

namespace {

struct EtherTypeRow {
  uint16_t value;
  const char* short_name;
  const char* description;
};

const EtherTypeRow kEtherTypes[] = {
    {0x0800, "IPv4", "Internet Protocol version 4 (IPv4)"},
    {0x0806, "ARP", "Address Resolution Protocol (ARP)"},
    {0x0842, "WoL", "Wake-on-LAN"},
    {0x22EA, "MSRP", "Multiple Stream Reservation Protocol (MSRP, IEEE 802.1Qat)"},
    {0x22F0, "AVTP", "Audio Video Transport Protocol (AVTP, IEEE 1722)"},
    {0x22F3, "TRILL", "TRILL"},
    {0x8035, "RARP", "Reverse Address Resolution Protocol (RARP)"},
    {0x8100, "VLAN", "VLAN-tagged frame (IEEE 802.1Q)"},
    {0x8137, "IPX", "Internetwork Packet Exchange (IPX)"},
    {0x86DD, "IPv6", "Internet Protocol version 6 (IPv6)"},
    {0x8808, "PAUSE", "Ethernet flow control (PAUSE, IEEE 802.3x)"},
    {0x8809, "Slow", "Slow Protocols (LACP / OAM, IEEE 802.3ad)"},
    {0x8847, "MPLS", "MPLS Unicast"},
    {0x8848, "MPLS-MC", "MPLS Multicast"},
    {0x8863, "PPPoE-D", "PPPoE Discovery Stage"},
    {0x8864, "PPPoE-S", "PPPoE Session Stage"},
    {0x888E, "EAPoL", "Port-based network access control (EAPoL, IEEE 802.1X)"},
    {0x8892, "PROFINET", "PROFINET"},
    {0x889A, "HyperSCSI", "HyperSCSI (SCSI over Ethernet)"},
    {0x88A2, "AoE", "ATA over Ethernet (AoE); also listed as a PROFINET auxiliary EtherType"},
    {0x88A4, "EtherCAT", "EtherCAT"},
    {0x88A8, "Q-in-Q", "Service VLAN tag (Q-in-Q, IEEE 802.1ad)"},
    {0x88AB, "Powerlink", "Ethernet Powerlink"},
    {0x88CC, "LLDP", "Link Layer Discovery Protocol (LLDP, IEEE 802.1AB)"},
    {0x88E1, "HomePlug", "HomePlug AV"},
    {0x88E5, "MACsec", "Media Access Control Security (MACsec, IEEE 802.1AE)"},
    {0x88F5, "MVRP", "Multiple VLAN Registration Protocol (MVRP)"},
    {0x88F7, "PTP", "Precision Time Protocol (PTP / gPTP, IEEE 1588 / 802.1AS)"},
    {0x8902, "CFM", "Connectivity Fault Management / OAM (CFM, IEEE 802.1ag)"},
    {0x8906, "FCoE", "Fibre Channel over Ethernet (FCoE)"},
    {0x8914, "FIP", "FCoE Initialization Protocol (FIP)"},
    {0x9000, "Loopback", "Configuration Test Protocol (Loopback)"},
    {0xF1C1, "R-TAG", "Redundancy tag (R-TAG, IEEE 802.1CB FRER)"},
};

const EtherTypeRow* FindEtherType(uint16_t type) {
  for (const auto& row : kEtherTypes)
    if (row.value == type) return &row;
  return nullptr;
}

enum PortTransport { kUdp = 1, kTcp = 2, kBoth = 3 };

struct PortRow {
  uint16_t port;
  int transport;
  const char* name;
};

const PortRow kPorts[] = {
    {53, kBoth, "DNS"},           {67, kUdp, "DHCP"},           {68, kUdp, "DHCP"},
    {80, kTcp, "HTTP"},           {8080, kTcp, "HTTP"},         {123, kUdp, "NTP"},
    {137, kUdp, "NBNS"},          {138, kUdp, "NBDS"},          {319, kUdp, "PTP"},
    {320, kUdp, "PTP"},           {443, kTcp, "HTTPS"},         {502, kTcp, "Modbus/TCP"},
    {546, kUdp, "DHCPv6"},        {547, kUdp, "DHCPv6"},        {554, kTcp, "RTSP"},
    {1900, kUdp, "SSDP"},         {3702, kUdp, "WS-Discovery"}, {5004, kUdp, "RTP"},
    {5005, kUdp, "RTCP"},         {5060, kBoth, "SIP"},         {5061, kBoth, "SIPS"},
    {5353, kUdp, "MDNS"},         {5355, kBoth, "LLMNR"},       {6771, kUdp, "LSD"},
    {17500, kUdp, "DB-LSP-DISC"}, {34980, kUdp, "EtherCAT"},
};

struct CodeName {
  uint32_t code;
  const char* name;
};

const CodeName kSaps[] = {
    {0x00, "Null SAP"},          {0x02, "LLC Sublayer Management"},
    {0x06, "IP (ARPANET)"},      {0x42, "Spanning Tree Protocol (STP/BPDU)"},
    {0x7E, "X.25 PLP"},          {0xAA, "SNAP"},
    {0xE0, "Novell IPX"},        {0xF0, "NetBIOS"},
    {0xFE, "ISO Network Layer"},
};

const CodeName kDoipTypes[] = {
    {0x0000, "Generic DoIP Header NACK"},
    {0x0001, "Vehicle Identification Request"},
    {0x0002, "Vehicle Identification Request (EID)"},
    {0x0003, "Vehicle Identification Request (VIN)"},
    {0x0004, "Vehicle Announcement/Identification Response"},
    {0x0005, "Routing Activation Request"},
    {0x0006, "Routing Activation Response"},
    {0x0007, "Alive Check Request"},
    {0x0008, "Alive Check Response"},
    {0x4001, "DoIP Entity Status Request"},
    {0x4002, "DoIP Entity Status Response"},
    {0x4003, "Diagnostic Power Mode Request"},
    {0x4004, "Diagnostic Power Mode Response"},
    {0x8001, "Diagnostic Message"},
    {0x8002, "Diagnostic Message Positive Ack"},
    {0x8003, "Diagnostic Message Negative Ack"},
};

const CodeName kNalTypes[] = {
    {1, "Non-IDR slice"},
    {2, "Slice data partition A"},
    {3, "Slice data partition B"},
    {4, "Slice data partition C"},
    {5, "IDR slice"},
    {6, "SEI"},
    {7, "SPS"},
    {8, "PPS"},
    {9, "Access unit delimiter"},
    {10, "End of sequence"},
    {11, "End of stream"},
    {12, "Filler data"},
    {24, "STAP-A"},
    {25, "STAP-B"},
    {26, "MTAP16"},
    {27, "MTAP24"},
    {28, "FU-A"},
    {29, "FU-B"},
};

const CodeName kArpOpcodes[] = {
    {1, "ARP request"},   {2, "ARP reply"},   {3, "RARP request"}, {4, "RARP reply"},
    {8, "InARP request"}, {9, "InARP reply"}, {10, "ARP NAK"},
};

const CodeName kDhcpTypes[] = {
    {1, "Discover"}, {2, "Offer"}, {3, "Request"}, {4, "Decline"},
    {5, "ACK"},      {6, "NAK"},   {7, "Release"}, {8, "Inform"},
};

template <size_t N>
const char* Lookup(const CodeName (&table)[N], uint32_t code) {
  for (const auto& row : table)
    if (row.code == code) return row.name;
  return nullptr;
}

QString Hex4(uint32_t value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

QString EtherTypeShortName(uint16_t type) {
  if (type >= 1 && type <= 1500) return QStringLiteral("Length");
  const EtherTypeRow* row = FindEtherType(type);
  return row ? QString::fromLatin1(row->short_name) : QString();
}

QString EtherTypeDescription(uint16_t type) {
  if (type >= 1 && type <= 1500)
    return QStringLiteral("IEEE 802.3 Length field (%1 bytes of data follow, LLC header first)").arg(type);
  const EtherTypeRow* row = FindEtherType(type);
  return row ? QString::fromLatin1(row->description) : QString();
}

QString EtherTypeText(uint16_t type) {
  const QString name = EtherTypeShortName(type);
  return name.isEmpty() ? Hex4(type) : QStringLiteral("%1 (%2)").arg(Hex4(type), name);
}

QString NamedEtherTypeText(uint16_t type) {
  switch (type) {
    case 0x8892:
      return QStringLiteral("PROFINET (RT / IRT / DCP / Alarm)");
    case 0x88A2:
      return QStringLiteral("PROFINET auxiliary EtherType (IANA lists 0x88A2 as ATA over Ethernet)");
    case 0x88F7:
      return QStringLiteral("PTP (also used for PROFINET time synchronization)");
    default:
      return QString();
  }
}

QString CutAtSpaceOrParen(const QString& text) {
  const QString trimmed = text.trimmed();
  for (int i = 0; i < trimmed.size(); ++i) {
    const QChar c = trimmed.at(i);
    if (c == QLatin1Char('(') || c.isSpace()) return trimmed.left(i);
  }
  return trimmed;
}

QString WellKnownPortName(bool is_tcp, uint16_t port) {
  const int wanted = is_tcp ? kTcp : kUdp;
  for (const auto& row : kPorts)
    if (row.port == port && (row.transport & wanted)) return QString::fromLatin1(row.name);
  return QString();
}

QString LlcSapName(uint8_t sap) {
  const char* name = Lookup(kSaps, sap & 0xFE);
  return name ? QString::fromLatin1(name) : QString();
}

QString DoipPayloadTypeName(uint16_t type) {
  const char* name = Lookup(kDoipTypes, type);
  return name ? QString::fromLatin1(name) : QStringLiteral("Payload Type 0x%1").arg(Hex4(type));
}

QString H264NalTypeName(uint8_t type) {
  const char* name = Lookup(kNalTypes, type);
  return name ? QString::fromLatin1(name) : QStringLiteral("Type %1").arg(type);
}

QString CvfFormatSubtypeName(const EthCvfHeader& cvf) {
  switch (cvf.format_subtype) {
    case 0:
      return QStringLiteral("MJPEG");
    case 1:
      return QStringLiteral("H.264");
    case 2:
      return QStringLiteral("JPEG2000");
    default:
      return QStringLiteral("Format Subtype 0x%1")
          .arg(QStringLiteral("%1").arg(cvf.format_subtype, 2, 16, QLatin1Char('0')).toUpper());
  }
}

uint32_t AafSampleRateOfCode(uint8_t nsr) {
  static const uint32_t kRates[] = {0, 8000, 16000, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 24000};
  return nsr < std::size(kRates) ? kRates[nsr] : 0;
}

uint32_t AafSampleRate(const EthAafHeader& aaf) { return AafSampleRateOfCode(aaf.nsr); }

QString ArpOpcodeName(uint16_t opcode) {
  const char* name = Lookup(kArpOpcodes, opcode);
  return name ? QString::fromLatin1(name) : QString();
}

QString DhcpMessageTypeName(uint8_t type) {
  const char* name = Lookup(kDhcpTypes, type);
  return name ? QString::fromLatin1(name) : QString();
}

QString RcpWriteOpName(uint32_t code) {
  static const char* const kOps[] = {"Replace",  "OR",  "AND",      "XOR",
                                     "Reserved", "Add", "Subtract", "Reconfigure (direction mask)"};
  return QString::fromLatin1(kOps[code & 7]);
}

QString DecimalText(int64_t value) { return QString::number(value); }

QString HexValueText(uint32_t value, int width) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

QString Ipv4Text(const uint8_t* b) {
  char text[16];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    if (i) text[n++] = '.';
    const unsigned v = b[i];
    if (v >= 100) text[n++] = char('0' + v / 100);
    if (v >= 10) text[n++] = char('0' + v / 10 % 10);
    text[n++] = char('0' + v % 10);
  }
  return QString::fromLatin1(text, n);
}

QString Ipv6Text(const uint8_t* b) {
  uint16_t groups[8];
  for (int i = 0; i < 8; ++i) groups[i] = uint16_t(b[2 * i] << 8 | b[2 * i + 1]);
  int best_start = -1, best_len = 0;
  for (int i = 0; i < 8;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > best_len) {
      best_start = i;
      best_len = j - i;
    }
    i = j;
  }
  if (best_len < 2) best_start = -1;
  QString text;
  for (int i = 0; i < 8; ++i) {
    if (i == best_start) {
      text += QStringLiteral("::");
      i += best_len - 1;
      continue;
    }
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(':'))) text += QLatin1Char(':');
    text += QString::number(groups[i], 16);
  }
  return text;
}

QString MacText(const uint8_t* b) {
  static const char kHex[] = "0123456789ABCDEF";
  char text[17];
  for (int i = 0; i < 6; ++i) {
    text[i * 3] = kHex[b[i] >> 4];
    text[i * 3 + 1] = kHex[b[i] & 15];
    if (i < 5) text[i * 3 + 2] = '-';
  }
  return QString::fromLatin1(text, 17);
}

QString NormalizeHexId(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (c != QLatin1Char('-') && c != QLatin1Char(':') && c != QLatin1Char(' ')) out += c;
  return out.toUpper();
}

QString PrintableText(const uint8_t* bytes, int count) {
  QString text;
  if (!bytes || count <= 0) return text;
  text.reserve(count);
  for (int i = 0; i < count; ++i)
    text += (bytes[i] >= 32 && bytes[i] <= 126) ? QLatin1Char(char(bytes[i])) : QLatin1Char('.');
  return text;
}
