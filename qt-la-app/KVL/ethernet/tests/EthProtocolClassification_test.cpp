// Protocol stacks and top protocol names of decoded frames.
#include "ethernet/analysis/EthProtocolClassification.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/tests/EthAnalysisFrames.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ethtest::Be16;
using ethtest::Bytes;

EthFrameInfo Decoded(uint16_t type, const QByteArray& data) {
  EthFrameInfo f;
  f.Decode(ethtest::kMacB, ethtest::kMacA, type, data);
  return f;
}

QByteArray DnsQuery() {
  return Be16(0x1234) + Be16(0x0100) + Be16(1) + Be16(0) + Be16(0) + Be16(0) +
         Bytes({7, 'e', 'x', 'a', 'm', 'p', 'l', 'e', 3, 'c', 'o', 'm', 0}) + Be16(1) + Be16(1);
}

TEST(EthProtocolStack, DecodedFramesNameEveryLayer) {
  const QByteArray dns = ethtest::Ipv4Packet("10.0.0.1", "10.0.0.53", 17, 1, 0, false,
                                             ethtest::UdpDatagram(40000, 53, DnsQuery()));
  const QByteArray syn =
      ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 6, 1, 0, false, ethtest::TcpHeader(40001, 40002, 7, 0x02));
  const QByteArray empty_udp =
      ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 1, 0, false, ethtest::UdpDatagram(40001, 40002, {}));
  const QByteArray data_udp =
      ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 1, 0, false, ethtest::UdpDatagram(40001, 40002, "abc"));
  const QByteArray http_reply =
      ethtest::Ipv4Packet("10.0.0.2", "10.0.0.1", 6, 1, 0, false,
                          ethtest::TcpHeader(80, 51000, 7, 0x18) + QByteArray("HTTP/1.1 200 OK\r\n"));
  const QByteArray someip =
      ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 1, 0, false,
                          ethtest::UdpDatagram(40001, 30501, ethtest::SomeIp(0x1234, 0x0001, "xy")));
  const QByteArray gre = ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 47, 1, 0, false, "gre");
  const struct {
    const char* name;
    uint16_t type;
    QByteArray data;
    QStringList stack;
  } cases[] = {
      {"tagged DNS query",
       0x8100,
       Be16(0x0005) + Be16(0x0800) + dns,
       {"Ethernet", "VLAN", "IPv4", "UDP", "DNS"}},
      {"length 1500 without LLC", 0x05DC, Bytes({0x42}), {"Ethernet", "IEEE 802.3 (Length)"}},
      {"LLC with an unnamed DSAP",
       0x0010,
       Bytes({0x10, 0x10, 0x03, 0}),
       {"Ethernet", "IEEE 802.3 / LLC", "DSAP 0x10"}},
      {"unnamed EtherType", 0x88b5, "abc", {"Ethernet", "EtherType 0x88B5"}},
      {"1501 is a type", 0x05DD, "abc", {"Ethernet", "EtherType 0x05DD"}},
      {"TCP SYN on unnamed ports", 0x0800, syn, {"Ethernet", "IPv4", "TCP", "(no payload)"}},
      {"empty UDP on unnamed ports", 0x0800, empty_udp, {"Ethernet", "IPv4", "UDP", "(empty)"}},
      {"UDP data on unnamed ports", 0x0800, data_udp, {"Ethernet", "IPv4", "UDP", "Data"}},
      {"port 80 to an ephemeral port", 0x0800, http_reply, {"Ethernet", "IPv4", "TCP", "HTTP"}},
      {"SOME/IP on any port", 0x0800, someip, {"Ethernet", "IPv4", "UDP", "SOME/IP"}},
      {"IP without a transport", 0x0800, gre, {"Ethernet", "IPv4", "GRE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EthProtocolStack(Decoded(c.type, c.data)), c.stack);
  }
}

TEST(EthTopProtocolName, SectionsPortsAndSomeIpDecideInThatOrder) {
  auto udp = [](uint16_t src, uint16_t dst) {
    EthFrameInfo f;
    f.ethertype = 0x0800;
    f.has_ipv4 = f.has_udp = true;
    f.udp.src_port = src;
    f.udp.dst_port = dst;
    f.payload_length = 4;
    return f;
  };
  auto with = [](EthFrameInfo f, std::initializer_list<const char*> titles) {
    for (const char* title : titles) f.details.push_back({QLatin1String(title), QString(), {}});
    return f;
  };
  EthFrameInfo someip = with(udp(40001, 40002), {"DNS"});
  someip.has_someip = true;
  EthFrameInfo sd = someip;
  sd.someip.is_sd = true;
  EthFrameInfo doip = udp(40001, 40002);
  doip.has_doip = true;
  EthFrameInfo arp;
  arp.ethertype = 0x0806;
  const struct {
    const char* name;
    EthFrameInfo frame;
    const char* top;
  } cases[] = {
      {"ICMP, ICMPv6 and IGMP are passed over", with(udp(40001, 40002), {"ICMP", "ICMPv6", "IGMP", "SIP"}),
       "SIP"},
      {"only ICMP: the ports decide", with(udp(40001, 53), {"ICMP"}), "DNS"},
      {"EtherCAT titles", with(udp(40001, 34980), {"EtherCAT (over UDP)"}), "EtherCAT"},
      {"lower-case ethercat is a title like any", with(udp(40001, 40002), {"ethercat"}), "ethercat"},
      {"SOME/IP before sections", someip, "SOME/IP"},
      {"SOME/IP-SD", sd, "SOME/IP-SD"},
      {"DoIP", doip, "DoIP"},
      {"destination port first", udp(53, 67), "DHCP"},
      {"no transport, no section", arp, ""},
      {"unnamed ports", udp(40001, 40002), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EthTopProtocolName(c.frame), QLatin1String(c.top));
  }
  // A section names even a frame without a transport.
  EXPECT_EQ(EthTopProtocolName(with(arp, {"ARP"})), QStringLiteral("ARP"));
}

}  // namespace
