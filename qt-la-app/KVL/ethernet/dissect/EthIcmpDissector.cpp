#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthProtocolTexts.h"

namespace {

uint16_t Be16(const uint8_t* b) { return uint16_t(b[0] << 8 | b[1]); }
uint32_t Be32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

QString WithName(uint32_t value, const QString& name) {
  return QString::number(value) + (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name));
}

void DissectIcmpv4Rest(const uint8_t* b, int32_t length, EthDetailSection& s) {
  const uint8_t type = b[0], code = b[1];
  if (type == 5 && length >= 8) {
    s.AddLine(QStringLiteral("Gateway Address"), Ipv4Text(b + 4));
  } else if ((type == 3 || type == 11 || type == 12) && length >= 8) {
    if (type == 3 && code == 4) s.AddLine(QStringLiteral("Next-Hop MTU"), QString::number(Be16(b + 6)));
    if (type == 12) s.AddLine(QStringLiteral("Pointer"), QString::number(b[4]));
    if (length >= 28 && (b[8] >> 4) == 4)
      s.AddLine(QStringLiteral("Original Datagram"),
                QStringLiteral("%1 -> %2, protocol %3").arg(Ipv4Text(b + 20), Ipv4Text(b + 24)).arg(b[17]));
  } else if ((type == 13 || type == 14) && length >= 20) {
    s.AddLine(QStringLiteral("Originate / Receive / Transmit"),
              QStringLiteral("%1 / %2 / %3 ms").arg(Be32(b + 8)).arg(Be32(b + 12)).arg(Be32(b + 16)));
  }
}

void DissectIcmpv6Rest(const uint8_t* b, int32_t length, EthDetailSection& s) {
  const uint8_t type = b[0];
  if (type == 2 && length >= 8) {
    s.AddLine(QStringLiteral("MTU"), QString::number(Be32(b + 4)));
  } else if ((type == 1 || type == 3) && length >= 8) {
    s.AddLine(QStringLiteral("Original Packet"), QStringLiteral("%1 bytes quoted").arg(length - 8));
  } else if (type == 4 && length >= 8) {
    s.AddLine(QStringLiteral("Pointer"), QString::number(Be32(b + 4)));
  } else if (type == 133 && length >= 8) {
    DissectNdOptions(b, length, 8, s);
  } else if (type == 134 && length >= 16) {
    s.AddLine(QStringLiteral("Cur Hop Limit"), QString::number(b[4]));
    s.AddLine(QStringLiteral("Flags"),
              QStringLiteral("%1%2").arg((b[5] & 0x80) ? QStringLiteral("M (managed) ") : QString(),
                                         (b[5] & 0x40) ? QStringLiteral("O (other config)") : QString()));
    s.AddLine(QStringLiteral("Router Lifetime"), QStringLiteral("%1 s").arg(Be16(b + 6)));
    s.AddLine(QStringLiteral("Reachable / Retrans Time"),
              QStringLiteral("%1 / %2 ms").arg(Be32(b + 8)).arg(Be32(b + 12)));
    DissectNdOptions(b, length, 16, s);
  } else if ((type == 135 || type == 136) && length >= 24) {
    if (type == 136)
      s.AddLine(QStringLiteral("Flags"),
                QStringLiteral("%1%2%3").arg((b[4] & 0x80) ? QStringLiteral("R (router) ") : QString(),
                                             (b[4] & 0x40) ? QStringLiteral("S (solicited) ") : QString(),
                                             (b[4] & 0x20) ? QStringLiteral("O (override)") : QString()));
    s.AddLine(QStringLiteral("Target Address"), Ipv6Text(b + 8));
    DissectNdOptions(b, length, 24, s);
  } else if (type == 137 && length >= 40) {
    s.AddLine(QStringLiteral("Target Address"), Ipv6Text(b + 8));
    s.AddLine(QStringLiteral("Destination Address"), Ipv6Text(b + 24));
  } else if ((type == 130 || type == 131 || type == 132) && length >= 24) {
    s.AddLine(QStringLiteral("Maximum Response Delay"), QStringLiteral("%1 ms").arg(Be16(b + 4)));
    s.AddLine(QStringLiteral("Multicast Address"), Ipv6Text(b + 8));
  }
}

}  // namespace

QString IcmpTypeName(uint8_t type) {
  switch (type) {
    case 0:
      return QStringLiteral("Echo Reply");
    case 3:
      return QStringLiteral("Destination Unreachable");
    case 4:
      return QStringLiteral("Source Quench");
    case 5:
      return QStringLiteral("Redirect");
    case 8:
      return QStringLiteral("Echo Request");
    case 9:
      return QStringLiteral("Router Advertisement");
    case 10:
      return QStringLiteral("Router Solicitation");
    case 11:
      return QStringLiteral("Time Exceeded");
    case 12:
      return QStringLiteral("Parameter Problem");
    case 13:
      return QStringLiteral("Timestamp Request");
    case 14:
      return QStringLiteral("Timestamp Reply");
    case 17:
      return QStringLiteral("Address Mask Request");
    case 18:
      return QStringLiteral("Address Mask Reply");
    default:
      return QString();
  }
}

QString IcmpCodeName(uint8_t type, uint8_t code) {
  switch (type << 8 | code) {
    case 3 << 8 | 0:
      return QStringLiteral("Network unreachable");
    case 3 << 8 | 1:
      return QStringLiteral("Host unreachable");
    case 3 << 8 | 2:
      return QStringLiteral("Protocol unreachable");
    case 3 << 8 | 3:
      return QStringLiteral("Port unreachable");
    case 3 << 8 | 4:
      return QStringLiteral("Fragmentation needed and DF set");
    case 3 << 8 | 5:
      return QStringLiteral("Source route failed");
    case 3 << 8 | 9:
      return QStringLiteral("Network administratively prohibited");
    case 3 << 8 | 10:
      return QStringLiteral("Host administratively prohibited");
    case 3 << 8 | 13:
      return QStringLiteral("Communication administratively prohibited");
    case 5 << 8 | 0:
      return QStringLiteral("Redirect for network");
    case 5 << 8 | 1:
      return QStringLiteral("Redirect for host");
    case 5 << 8 | 2:
      return QStringLiteral("Redirect for TOS and network");
    case 5 << 8 | 3:
      return QStringLiteral("Redirect for TOS and host");
    case 11 << 8 | 0:
      return QStringLiteral("TTL exceeded in transit");
    case 11 << 8 | 1:
      return QStringLiteral("Fragment reassembly time exceeded");
    case 12 << 8 | 0:
      return QStringLiteral("Pointer indicates the error");
    case 12 << 8 | 1:
      return QStringLiteral("Missing a required option");
    default:
      return QString();
  }
}

QString Icmpv6TypeName(uint8_t type) {
  switch (type) {
    case 1:
      return QStringLiteral("Destination Unreachable");
    case 2:
      return QStringLiteral("Packet Too Big");
    case 3:
      return QStringLiteral("Time Exceeded");
    case 4:
      return QStringLiteral("Parameter Problem");
    case 128:
      return QStringLiteral("Echo Request");
    case 129:
      return QStringLiteral("Echo Reply");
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
      return QStringLiteral("Neighbor Solicitation");
    case 136:
      return QStringLiteral("Neighbor Advertisement");
    case 137:
      return QStringLiteral("Redirect");
    case 143:
      return QStringLiteral("Multicast Listener Report v2");
    default:
      return QString();
  }
}

QString Icmpv6CodeName(uint8_t type, uint8_t code) {
  switch (type << 8 | code) {
    case 1 << 8 | 0:
      return QStringLiteral("No route to destination");
    case 1 << 8 | 1:
      return QStringLiteral("Communication administratively prohibited");
    case 1 << 8 | 3:
      return QStringLiteral("Address unreachable");
    case 1 << 8 | 4:
      return QStringLiteral("Port unreachable");
    case 3 << 8 | 0:
      return QStringLiteral("Hop limit exceeded in transit");
    case 3 << 8 | 1:
      return QStringLiteral("Fragment reassembly time exceeded");
    case 4 << 8 | 0:
      return QStringLiteral("Erroneous header field");
    case 4 << 8 | 1:
      return QStringLiteral("Unrecognized Next Header");
    case 4 << 8 | 2:
      return QStringLiteral("Unrecognized IPv6 option");
    default:
      return QString();
  }
}

void DissectIcmp(const uint8_t* b, int32_t length, bool is_ipv6, EthDetailList& details) {
  if (!b || length < 4) return;
  EthDetailSection s;
  s.title = is_ipv6 ? QStringLiteral("ICMPv6") : QStringLiteral("ICMP");
  s.color = QStringLiteral("#FDEDEC");
  const uint8_t type = b[0], code = b[1];
  s.AddLine(QStringLiteral("Type"), WithName(type, is_ipv6 ? Icmpv6TypeName(type) : IcmpTypeName(type)));
  s.AddLine(QStringLiteral("Code"),
            WithName(code, is_ipv6 ? Icmpv6CodeName(type, code) : IcmpCodeName(type, code)));
  s.AddLine(QStringLiteral("Checksum"), HexValueText(Be16(b + 2), 4));
  const bool echo = is_ipv6 ? (type == 128 || type == 129) : (type == 0 || type == 8);
  if (echo) {
    if (length >= 8) {
      const uint16_t id = Be16(b + 4);
      s.AddLine(QStringLiteral("Identifier"), QStringLiteral("%1 (%2)").arg(id).arg(HexValueText(id, 4)));
      s.AddLine(QStringLiteral("Sequence Number"), QString::number(Be16(b + 6)));
      s.AddLine(QStringLiteral("Data"), QStringLiteral("%1 bytes").arg(length - 8));
    }
  } else if (is_ipv6) {
    DissectIcmpv6Rest(b, length, s);
  } else {
    DissectIcmpv4Rest(b, length, s);
  }
  details.push_back(s);
}

void DissectNdOptions(const uint8_t* b, int32_t length, int32_t start, EthDetailSection& s) {
  int64_t position = start;
  while (position + 2 <= length) {
    const uint8_t* o = b + position;
    const int64_t size = int64_t(o[1]) * 8;
    if (size == 0) return;
    const int64_t next = position + size;
    if (next > length) return;
    switch (o[0]) {
      case 1:
        s.AddLine(QStringLiteral("Source Link-Layer Address"), MacText(o + 2));
        break;
      case 2:
        s.AddLine(QStringLiteral("Target Link-Layer Address"), MacText(o + 2));
        break;
      case 5:
        s.AddLine(QStringLiteral("MTU"), QString::number(Be32(o + 4)));
        break;
      case 3:
        if (size >= 32)
          s.AddLine(QStringLiteral("Prefix"), QStringLiteral("%1/%2 (valid %3 s, preferred %4 s)")
                                                  .arg(Ipv6Text(o + 16))
                                                  .arg(o[2])
                                                  .arg(Be32(o + 4))
                                                  .arg(Be32(o + 8)));
        break;
      default:
        break;
    }
    position = next;
  }
}
