// The detail sections of the protocol dissectors against tshark's fields on
// generated ARP, ICMP, ICMPv6, IGMP, DHCP, DNS, SIP and EtherCAT frames.
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/tests/EthTsharkCompare.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// Values of the lines named `field` (or starting with it) in the section
// titled `title`.
QStringList Values(const EthFrameInfo& f, const QString& title, const QString& field, bool prefix = false) {
  QStringList values;
  for (const EthDetailSection& s : f.details) {
    if (s.title != title) continue;
    for (const EthDetailLine& l : s.lines)
      if (prefix ? l.field.startsWith(field) : l.field == field) values << l.value;
  }
  return values;
}

QString First(const QStringList& values) { return values.isEmpty() ? QString() : values.first(); }

// "12 (name)" -> "12"; "a / b" part k.
QString Number(const QString& text) { return text.section(QLatin1Char(' '), 0, 0); }
QString Part(const QString& text, int k) { return text.section(QStringLiteral(" / "), k, k); }
QString TsharkMac(const QString& mac) { return mac.toLower().replace(QLatin1Char('-'), QLatin1Char(':')); }
QString Hex(uint64_t value, int width) {
  return QStringLiteral("0x%1").arg(value, width, 16, QLatin1Char('0'));
}
QString HexOf(const QString& ours, int width) {
  bool ok = false;
  const uint64_t v =
      ours.startsWith(QLatin1String("0x")) ? ours.mid(2).toULongLong(&ok, 16) : ours.toULongLong(&ok);
  return ok ? Hex(v, width) : QString();
}

const QString& kNotCompared = ethtest::NotCompared();

bool IcmpTimestamp(const EthFrameInfo& f) {
  const QString type = Number(First(Values(f, QStringLiteral("ICMP"), QStringLiteral("Type"))));
  return type == QLatin1String("13") || type == QLatin1String("14");
}

QString Arp(const EthFrameInfo& f, const QString& field, int part) {
  const bool rarp = !Values(f, QStringLiteral("RARP"), QStringLiteral("Opcode")).isEmpty();
  const QString value = First(Values(f, rarp ? QStringLiteral("RARP") : QStringLiteral("ARP"), field));
  return value.isEmpty() ? QString() : Part(value, part);
}

QString DnsName(const QString& line) { return line.section(QStringLiteral(", "), 0, 0); }

const std::vector<ethtest::TsharkColumn>& Fields() {
  static const std::vector<ethtest::TsharkColumn> fields = {
      {"arp.opcode", [](const EthFrameInfo& f) { return Number(Arp(f, QStringLiteral("Opcode"), 0)); }},
      {"arp.src.hw_mac",
       [](const EthFrameInfo& f) { return TsharkMac(Arp(f, QStringLiteral("Sender MAC / IP"), 0)); }},
      {"arp.src.proto_ipv4",
       [](const EthFrameInfo& f) { return Arp(f, QStringLiteral("Sender MAC / IP"), 1); }},
      {"arp.dst.hw_mac",
       [](const EthFrameInfo& f) { return TsharkMac(Arp(f, QStringLiteral("Target MAC / IP"), 0)); }},
      {"arp.dst.proto_ipv4",
       [](const EthFrameInfo& f) { return Arp(f, QStringLiteral("Target MAC / IP"), 1); }},
      {"icmp.type",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("ICMP"), QStringLiteral("Type"))));
       }},
      {"icmp.code",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("ICMP"), QStringLiteral("Code"))));
       }},
      {"icmp.checksum",
       [](const EthFrameInfo& f) {
         return HexOf(First(Values(f, QStringLiteral("ICMP"), QStringLiteral("Checksum"))), 4);
       }},
      // tshark shows identifier and sequence of timestamp messages too,
      // where the detail has only the three times.
      {"icmp.ident",
       [](const EthFrameInfo& f) {
         return IcmpTimestamp(f)
                    ? kNotCompared
                    : Number(First(Values(f, QStringLiteral("ICMP"), QStringLiteral("Identifier"))));
       }},
      {"icmp.seq",
       [](const EthFrameInfo& f) {
         return IcmpTimestamp(f)
                    ? kNotCompared
                    : First(Values(f, QStringLiteral("ICMP"), QStringLiteral("Sequence Number")));
       }},
      {"icmp.mtu",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("ICMP"), QStringLiteral("Next-Hop MTU")));
       }},
      {"icmp.redir_gw",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("ICMP"), QStringLiteral("Gateway Address")));
       }},
      {"icmpv6.type",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Type"))));
       }},
      {"icmpv6.code",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Code"))));
       }},
      {"icmpv6.echo.identifier",
       [](const EthFrameInfo& f) {
         return HexOf(Number(First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Identifier")))), 4);
       }},
      {"icmpv6.mtu",
       [](const EthFrameInfo& f) {
         return f.details.value(0).lines.value(0).value.startsWith(QLatin1String("2 "))
                    ? First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("MTU")))
                    : QString();
       }},
      {"icmpv6.nd.ns.target_address",
       [](const EthFrameInfo& f) {
         return f.details.value(0).lines.value(0).value.startsWith(QLatin1String("135"))
                    ? First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Target Address")))
                    : QString();
       }},
      {"icmpv6.nd.na.target_address",
       [](const EthFrameInfo& f) {
         return f.details.value(0).lines.value(0).value.startsWith(QLatin1String("136"))
                    ? First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Target Address")))
                    : QString();
       }},
      {"icmpv6.opt.linkaddr",
       [](const EthFrameInfo& f) {
         QStringList macs = Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Source Link-Layer Address")) +
                            Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Target Link-Layer Address"));
         for (QString& m : macs) m = TsharkMac(m);
         return macs.join(QLatin1Char(','));
       }},
      {"icmpv6.opt.prefix",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Prefix")))
             .section(QLatin1Char('/'), 0, 0);
       }},
      {"icmpv6.nd.ra.cur_hop_limit",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Cur Hop Limit")));
       }},
      {"icmpv6.nd.ra.router_lifetime",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("ICMPv6"), QStringLiteral("Router Lifetime"))));
       }},
      {"igmp.type",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("IGMP"), QStringLiteral("Type"))));
       }},
      {"igmp.maddr",
       [](const EthFrameInfo& f) {
         QStringList addresses = Values(f, QStringLiteral("IGMP"), QStringLiteral("Group Address"));
         for (const QString& r : Values(f, QStringLiteral("IGMP"), QStringLiteral("Record "), true))
           addresses << r.section(QStringLiteral(", group "), 1).section(QLatin1Char(','), 0, 0);
         return addresses.join(QLatin1Char(','));
       }},
      {"igmp.num_grp_recs",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("IGMP"), QStringLiteral("Group Records")));
       }},
      {"igmp.num_src",
       [](const EthFrameInfo& f) {
         QStringList counts = Values(f, QStringLiteral("IGMP"), QStringLiteral("Number of Sources"));
         for (const QString& r : Values(f, QStringLiteral("IGMP"), QStringLiteral("Record "), true))
           counts << r.section(QStringLiteral(", "), -1).section(QLatin1Char(' '), 0, 0);
         return counts.join(QLatin1Char(','));
       }},
      {"igmp.qqic",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("IGMP"), QStringLiteral("QQIC")));
       }},
      {"dhcp.type",
       [](const EthFrameInfo& f) {
         const QString t = First(Values(f, QStringLiteral("DHCP"), QStringLiteral("Message Type")));
         return t.isEmpty()                                   ? QString()
                : t.startsWith(QLatin1String("Boot Request")) ? QStringLiteral("1")
                                                              : QStringLiteral("2");
       }},
      {"dhcp.id",
       [](const EthFrameInfo& f) {
         return HexOf(First(Values(f, QStringLiteral("DHCP"), QStringLiteral("Transaction ID"))), 8);
       }},
      {"dhcp.hw.mac_addr",
       [](const EthFrameInfo& f) {
         return TsharkMac(First(Values(f, QStringLiteral("DHCP"), QStringLiteral("Client MAC"))));
       }},
      {"dhcp.ip.your",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("DHCP"), QStringLiteral("Your (client) IP")));
       }},
      {"dhcp.option.dhcp",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("DHCP"), QStringLiteral("DHCP Message Type"))));
       }},
      {"dhcp.option.hostname",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("DHCP"), QStringLiteral("Host Name")));
       }},
      {"dhcp.option.requested_ip_address",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("DHCP"), QStringLiteral("Requested IP Address")));
       }},
      {"dhcp.option.ip_address_lease_time",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("DHCP"), QStringLiteral("IP Address Lease Time"))));
       }},
      {"dns.id",
       [](const EthFrameInfo& f) {
         return HexOf(First(Values(f, QStringLiteral("DNS"), QStringLiteral("Transaction ID"))), 4);
       }},
      {"dns.flags",
       [](const EthFrameInfo& f) {
         return HexOf(Number(First(Values(f, QStringLiteral("DNS"), QStringLiteral("Flags")))), 4);
       }},
      {"dns.qry.name",
       [](const EthFrameInfo& f) {
         QStringList names;
         for (const QString& q : Values(f, QStringLiteral("DNS"), QStringLiteral("Query "), true))
           names << DnsName(q);
         return names.join(QLatin1Char(','));
       }},
      {"dns.resp.name",
       [](const EthFrameInfo& f) {
         QStringList names;
         for (const QString& a : Values(f, QStringLiteral("DNS"), QStringLiteral("Answer "), true))
           names << DnsName(a);
         return names.join(QLatin1Char(','));
       }},
      {"dns.a",
       [](const EthFrameInfo& f) {
         QStringList addresses;
         for (const QString& a : Values(f, QStringLiteral("DNS"), QStringLiteral("Answer "), true))
           if (a.contains(QLatin1String(", A IN,"))) addresses << a.section(QStringLiteral(", "), -1);
         return addresses.join(QLatin1Char(','));
       }},
      {"dns.aaaa",
       [](const EthFrameInfo& f) {
         QStringList addresses;
         for (const QString& a : Values(f, QStringLiteral("DNS"), QStringLiteral("Answer "), true))
           if (a.contains(QLatin1String(", AAAA IN,"))) addresses << a.section(QStringLiteral(", "), -1);
         return addresses.join(QLatin1Char(','));
       }},
      {"sip.Method",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("SIP"), QStringLiteral("Request")));
       }},
      {"sip.r-uri",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("SIP"), QStringLiteral("Request-URI")));
       }},
      {"sip.Status-Code",
       [](const EthFrameInfo& f) {
         return Number(First(Values(f, QStringLiteral("SIP"), QStringLiteral("Status"))));
       }},
      {"sip.Call-ID",
       [](const EthFrameInfo& f) {
         return First(Values(f, QStringLiteral("SIP"), QStringLiteral("Call-ID")));
       }},
      {"ecatf.type",
       [](const EthFrameInfo& f) {
         return HexOf(Number(First(Values(f, QStringLiteral("EtherCAT"), QStringLiteral("Type")) +
                                   Values(f, QStringLiteral("EtherCAT (over UDP)"), QStringLiteral("Type")))),
                      4);
       }},
      {"ecat.cmd",
       [](const EthFrameInfo& f) {
         QStringList commands;
         for (const QString& title : {QStringLiteral("EtherCAT"), QStringLiteral("EtherCAT (over UDP)")})
           for (const QString& d : Values(f, title, QStringLiteral("Datagram "), true))
             commands << Hex(d.section(QLatin1Char('('), 1, 1).section(QLatin1Char(')'), 0, 0).toUInt(), 2);
         return commands.join(QLatin1Char(','));
       }},
      {"ecat.cnt",
       [](const EthFrameInfo& f) {
         QStringList counters;
         for (const QString& title : {QStringLiteral("EtherCAT"), QStringLiteral("EtherCAT (over UDP)")})
           for (const QString& d : Values(f, title, QStringLiteral("Datagram "), true))
             counters << d.section(QStringLiteral("WKC "), 1);
         return counters.join(QLatin1Char(','));
       }},
  };
  return fields;
}

TEST(EthDissectorsTshark, GeneratedFramesGiveTsharksFieldValues) {
  TempDir dir;
  const QString pcap = dir.path() + QStringLiteral("/dissectors.pcap");
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, 3000, 53, false, &error, {QStringLiteral("--dissectors")}))
      << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));
  ethtest::ExpectFieldsEqualTshark(pcap, frames, Fields());
}

}  // namespace
