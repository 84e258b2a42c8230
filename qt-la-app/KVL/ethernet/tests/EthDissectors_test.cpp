#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/tests/EthTestBytes.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;

// "Field=Value" lines of the one section a dissector added, or "" for none.
QString Lines(const EthDetailList& details) {
  if (details.isEmpty()) return QString();
  EXPECT_EQ(details.size(), 1);
  QStringList lines;
  for (const EthDetailLine& l : details.first().lines) lines << l.field + QLatin1Char('=') + l.value;
  return lines.join(QLatin1Char('\n'));
}

const uint8_t* U(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

QString Arp(const QByteArray& b, bool rarp = false) {
  EthDetailList d;
  DissectArp(U(b), b.size(), rarp, d);
  if (!d.isEmpty()) {
    EXPECT_EQ(d.first().title, rarp ? QStringLiteral("RARP") : QStringLiteral("ARP"));
  }
  return Lines(d);
}

QByteArray ArpPacket(uint16_t opcode, const QByteArray& sender_ip, const QByteArray& target_ip,
                     uint16_t hardware = 1, uint16_t protocol = 0x0800) {
  return Be16(hardware) + Be16(protocol) + Bytes({6, 4}) + Be16(opcode) +
         Bytes({0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}) + sender_ip + QByteArray(6, 0) + target_ip;
}

TEST(EthDissectors, Arp) {
  const QByteArray a = Bytes({10, 0, 0, 1}), b = Bytes({10, 0, 0, 2}), zero(4, 0);
  const QString header = QStringLiteral(
      "Hardware Type=1 (Ethernet)\nProtocol Type=0x0800 (IPv4)\nHardware / Protocol Size=6 / 4\n");
  EXPECT_EQ(Arp(ArpPacket(1, a, b).left(7)), QString());
  EXPECT_EQ(Arp(ArpPacket(1, a, b).left(8)), header + QStringLiteral("Opcode=1 (ARP request)"));
  EXPECT_EQ(Arp(ArpPacket(1, a, b).left(27)), header + QStringLiteral("Opcode=1 (ARP request)"));
  EXPECT_EQ(Arp(ArpPacket(1, a, b)), header + QStringLiteral("Opcode=1 (ARP request)\n"
                                                             "Sender MAC / IP=00-1B-2C-3D-4E-5F / 10.0.0.1\n"
                                                             "Target MAC / IP=00-00-00-00-00-00 / 10.0.0.2\n"
                                                             "Summary=Who has 10.0.0.2? Tell 10.0.0.1"));
  EXPECT_TRUE(Arp(ArpPacket(1, zero, zero)).endsWith(QStringLiteral("Summary=Gratuitous ARP for 0.0.0.0")));
  EXPECT_TRUE(Arp(ArpPacket(1, zero, b)).endsWith(QStringLiteral("Summary=ARP probe: is 10.0.0.2 in use?")));
  EXPECT_TRUE(Arp(ArpPacket(2, a, a)).endsWith(QStringLiteral("Summary=10.0.0.1 is at 00-1B-2C-3D-4E-5F")));
  const QString rarp = Arp(ArpPacket(3, a, b), true);
  EXPECT_TRUE(rarp.contains(QStringLiteral("Opcode=3 (RARP request)")));
  EXPECT_FALSE(rarp.contains(QStringLiteral("Summary")));
  EXPECT_TRUE(Arp(ArpPacket(5, a, b, 6, 0x86DD))
                  .startsWith(QStringLiteral("Hardware Type=6\nProtocol Type=0x86DD\n")));
  EXPECT_TRUE(Arp(ArpPacket(5, a, b)).contains(QStringLiteral("Opcode=5\n")));
}

QString Icmp(const QByteArray& b, bool v6 = false) {
  EthDetailList d;
  DissectIcmp(U(b), b.size(), v6, d);
  return Lines(d);
}

TEST(EthDissectors, IcmpAndIcmpv6) {
  EXPECT_EQ(Icmp(Bytes({8, 0, 0})), QString());
  EXPECT_EQ(Icmp(Bytes({8, 0, 0x12, 0x34})),
            QStringLiteral("Type=8 (Echo Request)\nCode=0\nChecksum=0x1234"));
  EXPECT_EQ(Icmp(Bytes({8, 0, 0, 0, 0, 1, 0})),
            QStringLiteral("Type=8 (Echo Request)\nCode=0\nChecksum=0x0000"));
  EXPECT_TRUE(Icmp(Bytes({8, 0, 0, 0, 0x01, 0x00, 0, 7}))
                  .endsWith(QStringLiteral("Identifier=256 (0x0100)\nSequence Number=7\nData=0 bytes")));
  const QByteArray unreachable = Bytes({3, 4, 0, 0, 0, 0, 0x05, 0xDC});
  EXPECT_TRUE(Icmp(unreachable)
                  .endsWith(QStringLiteral(
                      "Code=4 (Fragmentation needed and DF set)\nChecksum=0x0000\nNext-Hop MTU=1500")));
  QByteArray quoted = unreachable + ethtest::Ipv4Header(17, 28);
  EXPECT_TRUE(Icmp(quoted).endsWith(QStringLiteral("Original Datagram=10.0.0.1 -> 10.0.0.2, protocol 17")));
  quoted[8] = char(0x60);
  EXPECT_FALSE(Icmp(quoted).contains(QStringLiteral("Original Datagram")));
  EXPECT_TRUE(Icmp(Bytes({3, 1, 0, 0, 0, 0, 0, 0})).contains(QStringLiteral("Code=1 (Host unreachable)")));
  EXPECT_TRUE(Icmp(Bytes({11, 2, 0, 0, 0, 0, 0, 0})).contains(QStringLiteral("Code=2\n")));

  const QByteArray ra = Bytes({134, 0, 0, 0, 64, 0x00}) + Be16(1800) + Be32(0) + Be32(0);
  EXPECT_TRUE(Icmp(ra, true).contains(QStringLiteral("Flags=\n")));
  QByteArray ra_both = ra;
  ra_both[5] = char(0xC0);
  EXPECT_TRUE(Icmp(ra_both, true).contains(QStringLiteral("Flags=M (managed) O (other config)\n")));
  const QByteArray na = Bytes({136, 0, 0, 0, 0xE0, 0, 0, 0}) + QByteArray(15, 0) + Bytes({1}) +
                        Bytes({2, 1, 0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}) +  // target link-layer address
                        Bytes({3, 3}) + QByteArray(22, 0) +               // 24-byte prefix: skipped
                        Bytes({5, 1, 0, 0}) + Be32(1500) + Bytes({1, 0, 9, 9});
  EXPECT_EQ(Icmp(na, true), QStringLiteral("Type=136 (Neighbor Advertisement)\nCode=0\nChecksum=0x0000\n"
                                           "Flags=R (router) S (solicited) O (override)\nTarget Address=::1\n"
                                           "Target Link-Layer Address=00-1B-2C-3D-4E-5F\nMTU=1500"));
  const QByteArray ns = Bytes({135, 0, 0, 0, 0, 0, 0, 0}) + QByteArray(16, 0);
  EXPECT_FALSE(Icmp(ns, true).contains(QStringLiteral("Flags")));
  EXPECT_EQ(Icmp(Bytes({137, 0, 0, 0}) + QByteArray(35, 0), true),
            QStringLiteral("Type=137 (Redirect)\nCode=0\nChecksum=0x0000"));
  EXPECT_EQ(Icmp(Bytes({143, 0, 0, 0}) + QByteArray(40, 0), true),
            QStringLiteral("Type=143 (Multicast Listener Report v2)\nCode=0\nChecksum=0x0000"));
  const QByteArray prefix = Bytes({134, 0, 0, 0, 64, 0}) + Be16(0) + Be32(0) + Be32(0) +
                            Bytes({3, 4, 64, 0xC0}) + Be32(2592000) + Be32(604800) + Be32(0) + Be16(0x2001) +
                            Be16(0xdb8) + QByteArray(12, 0);
  EXPECT_TRUE(Icmp(prefix, true)
                  .endsWith(QStringLiteral("Prefix=2001:db8::/64 (valid 2592000 s, preferred 604800 s)")));
}

QString Igmp(const QByteArray& b) {
  EthDetailList d;
  DissectIgmp(U(b), b.size(), d);
  return Lines(d);
}

TEST(EthDissectors, Igmp) {
  EXPECT_EQ(Igmp(QByteArray(7, 0x11)), QString());
  const QByteArray query = Bytes({0x11, 100, 0x12, 0x34, 224, 0, 0, 1});
  EXPECT_EQ(Igmp(query), QStringLiteral("Type=0x11 (Membership Query)\nMax Response Time=10.0 "
                                        "s\nChecksum=0x1234\nGroup Address=224.0.0.1"));
  EXPECT_EQ(Igmp(query + Bytes({0x0A, 125, 0, 3})),
            Igmp(query) + QStringLiteral("\nS Flag / QRV=1 / 2\nQQIC=125\nNumber of Sources=3"));
  EXPECT_TRUE(Igmp(Bytes({0x11, 0, 0, 0, 0, 0, 0, 0})).contains(QStringLiteral("Max Response Time=0.0 s")));
  EXPECT_TRUE(
      Igmp(Bytes({0x11, 255, 0, 0, 0, 0, 0, 0})).contains(QStringLiteral("Max Response Time=25.5 s")));
  EXPECT_EQ(Igmp(Bytes({0x17, 0, 0, 0, 239, 1, 2, 3})),
            QStringLiteral("Type=0x17 (Leave Group)\nChecksum=0x0000\nGroup Address=239.1.2.3"));
  EXPECT_EQ(Igmp(Bytes({0x13, 0, 0, 0, 0, 0, 0, 0})),
            QStringLiteral("Type=0x13\nChecksum=0x0000\nGroup Address=0.0.0.0"));
  QByteArray report = Bytes({0x22, 0, 0, 0, 0, 0}) + Be16(20);
  for (int i = 0; i < 20; ++i) report += Bytes({i == 0 ? 7 : 1, 0}) + Be16(0) + Bytes({239, 0, 0, i});
  const QString lines = Igmp(report);
  EXPECT_TRUE(lines.contains(QStringLiteral("Group Records=20\nRecord 1=7, group 239.0.0.0, 0 source(s)\n")));
  EXPECT_TRUE(lines.endsWith(QStringLiteral("Record 16=MODE_IS_INCLUDE, group 239.0.0.15, 0 source(s)")));
  // A record whose sources run past the end still gets its line.
  const QByteArray cut =
      Bytes({0x22, 0, 0, 0, 0, 0}) + Be16(2) + Bytes({2, 0}) + Be16(9) + Bytes({239, 0, 0, 9});
  EXPECT_TRUE(Igmp(cut).endsWith(QStringLiteral("Record 1=MODE_IS_EXCLUDE, group 239.0.0.9, 9 source(s)")));
}

QByteArray Dhcp(uint8_t op, const QByteArray& options, uint8_t hardware_length = 6) {
  QByteArray b = Bytes({op, 1, hardware_length, 0}) + Be32(0xDEADBEEF) + Be16(3) + Be16(0x8000) +
                 QByteArray(16, 0) + Bytes({0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 1, 2}) + QByteArray(8, 0);
  b += QByteArray(64, 0) + QByteArray(128, 0) + Bytes({99, 130, 83, 99}) + options;
  return b;
}

QString DhcpLines(const QByteArray& b) {
  EthDetailList d;
  DissectDhcp(U(b), b.size(), d);
  return Lines(d);
}

TEST(EthDissectors, Dhcp) {
  EXPECT_EQ(DhcpLines(Dhcp(1, QByteArray()).left(239)), QString());
  QByteArray bad_cookie = Dhcp(1, QByteArray());
  bad_cookie[239] = 0;
  EXPECT_EQ(DhcpLines(bad_cookie), QString());
  const QString request = DhcpLines(Dhcp(1, Bytes({53, 1, 3, 255})));
  EXPECT_TRUE(request.startsWith(
      QStringLiteral("Message Type=Boot Request -- DHCP Request\nHardware Type / Length=1 (Ethernet) / 6\n"
                     "Hops=0\nTransaction ID=0xDEADBEEF\nSeconds / Flags=3 / 0x8000 (broadcast)\n")));
  EXPECT_TRUE(request.contains(QStringLiteral("Client MAC=00-1B-2C-3D-4E-5F")));
  EXPECT_TRUE(request.endsWith(QStringLiteral("DHCP Message Type=3 (Request)")));
  const QString nine = DhcpLines(Dhcp(1, Bytes({53, 1, 9, 255})));
  EXPECT_TRUE(nine.startsWith(QStringLiteral("Message Type=Boot Request\n")));
  EXPECT_TRUE(nine.endsWith(QStringLiteral("DHCP Message Type=9")));
  EXPECT_TRUE(DhcpLines(Dhcp(7, QByteArray())).startsWith(QStringLiteral("Message Type=Boot Reply\n")));
  EXPECT_TRUE(DhcpLines(Dhcp(1, QByteArray(), 8))
                  .contains(QStringLiteral("Client Hardware Address=00 1B 2C 3D 4E 5F 01 02")));
  for (uint8_t length : {0, 17}) {
    const QString lines = DhcpLines(Dhcp(1, QByteArray(), length));
    EXPECT_FALSE(lines.contains(QStringLiteral("Client MAC")) ||
                 lines.contains(QStringLiteral("Client Hardware")));
  }
  QByteArray codes = Bytes({55, 40});
  for (int i = 1; i <= 40; ++i) codes.append(char(i));
  QString list;
  for (int i = 1; i <= 32; ++i) list += (i > 1 ? QStringLiteral(", ") : QString()) + QString::number(i);
  EXPECT_TRUE(DhcpLines(Dhcp(1, codes)).endsWith(QStringLiteral("Parameter Request List=") + list));
  EXPECT_TRUE(DhcpLines(Dhcp(1, Bytes({61, 7, 1, 0, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F})))
                  .endsWith(QStringLiteral("Client Identifier=Ethernet 00-1B-2C-3D-4E-5F")));
  EXPECT_TRUE(DhcpLines(Dhcp(1, Bytes({61, 7, 0, 1, 2, 3, 4, 5, 6})))
                  .endsWith(QStringLiteral("Client Identifier=00 01 02 03 04 05 06")));
  EXPECT_TRUE(
      DhcpLines(Dhcp(1, Bytes({200, 20}) + QByteArray(20, 0x11)))
          .endsWith(QStringLiteral("Option 200=11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 ...")));
  EXPECT_TRUE(DhcpLines(Dhcp(1, Bytes({200, 0}))).endsWith(QStringLiteral("Option 200=")));
  EXPECT_TRUE(DhcpLines(Dhcp(1, Bytes({3, 10, 10, 0, 0, 1, 10, 0, 0, 2, 9, 9})))
                  .endsWith(QStringLiteral("Router=10.0.0.1, 10.0.0.2")));
  EXPECT_TRUE(DhcpLines(Dhcp(1, Bytes({6, 3, 1, 2, 3}))).endsWith(QStringLiteral("Domain Name Server=")));
  QByteArray many;
  for (int i = 0; i < 45; ++i) many += Bytes({0, 12, 1, 'a' + i % 26});
  const QString capped = DhcpLines(Dhcp(1, many));
  EXPECT_EQ(capped.count(QStringLiteral("Host Name=")), 40);
  EXPECT_TRUE(
      DhcpLines(Dhcp(1, Bytes({12, 1, 'x', 255, 12, 1, 'y'}))).endsWith(QStringLiteral("Host Name=x")));
  EXPECT_TRUE(DhcpLines(Dhcp(1, Bytes({12, 1, 'x', 12, 9, 'y'}))).endsWith(QStringLiteral("Host Name=x")));
}

QString DnsLines(const QByteArray& b, bool tcp = false) {
  EthDetailList d;
  DissectDns(U(b), b.size(), tcp, d);
  return Lines(d);
}

QByteArray DnsName(std::initializer_list<const char*> labels) {
  QByteArray out;
  for (const char* l : labels) out += char(strlen(l)) + QByteArray(l);
  return out + char(0);
}

QByteArray Rr(const QByteArray& name, uint16_t type, uint16_t cls, uint32_t ttl, const QByteArray& data) {
  return name + Be16(type) + Be16(cls) + Be32(ttl) + Be16(uint32_t(data.size())) + data;
}

TEST(EthDissectors, Dns) {
  EXPECT_EQ(DnsLines(QByteArray(11, 0)), QString());
  EXPECT_EQ(DnsLines(Be16(0x1234) + Be16(0x0100) + QByteArray(8, 0)),
            QStringLiteral("Transaction ID=0x1234\nFlags=0x0100 (Query, Standard query, Recursion desired)\n"
                           "Questions / Answers=0 / 0\nAuthority / Additional=0 / 0"));
  EXPECT_TRUE(DnsLines(Be16(1) + Be16(0x8183) + QByteArray(8, 0))
                  .contains(QStringLiteral("Flags=0x8183 (Response, Standard query, Recursion desired, "
                                           "Recursion available, Name error (NXDOMAIN))")));
  EXPECT_TRUE(
      DnsLines(Be16(1) + Be16(0x2809) + QByteArray(8, 0)).contains(QStringLiteral("(Query, Opcode 5)")));
  EXPECT_TRUE(DnsLines(Be16(1) + Be16(0x8009) + QByteArray(8, 0)).contains(QStringLiteral("Rcode 9)")));

  const QByteArray header1q = Be16(1) + Be16(0x0100) + Be16(1) + Be16(0) + Be16(0) + Be16(0);
  EXPECT_TRUE(DnsLines(header1q + Bytes({0}) + Be16(1) + Be16(1))
                  .endsWith(QStringLiteral("Query 1=<Root>, type A, class IN")));
  // A pointer to itself fails after 32 jumps: the listing ends after the header.
  EXPECT_TRUE(DnsLines(header1q + Bytes({0xC0, 12}) + Be16(1) + Be16(1))
                  .endsWith(QStringLiteral("Authority / Additional=0 / 0")));
  EXPECT_TRUE(DnsLines(header1q + Bytes({0x40, 'a', 0}) + Be16(1) + Be16(1))
                  .endsWith(QStringLiteral("Authority / Additional=0 / 0")));
  EXPECT_TRUE(DnsLines(header1q + DnsName({"x"}) + Be16(99) + Be16(0x8002))
                  .endsWith(QStringLiteral("Query 1=x, type TYPE99, class CLASS2")));
  EXPECT_TRUE(
      DnsLines(header1q + DnsName({"x"}) + Be16(1) + Be16(0x8001)).endsWith(QStringLiteral("class IN")));

  const QByteArray name = DnsName({"www", "example", "com"});
  const QByteArray pointer = Bytes({0xC0, 12});
  auto response = [&](const QByteArray& answers, int count, int additional = 0) {
    return Be16(2) + Be16(0x8180) + Be16(1) + Be16(uint32_t(count)) + Be16(0) + Be16(uint32_t(additional)) +
           name + Be16(1) + Be16(1) + answers;
  };
  EXPECT_TRUE(DnsLines(response(Rr(pointer, 1, 1, 60, Bytes({1, 2, 3, 4})), 1))
                  .endsWith(QStringLiteral("Answer 1=www.example.com, A IN, TTL 60, 1.2.3.4")));
  EXPECT_TRUE(DnsLines(response(Rr(pointer, 1, 1, 60, QByteArray(6, 0)), 1))
                  .endsWith(QStringLiteral("TTL 60, 6 bytes")));
  EXPECT_TRUE(DnsLines(response(Rr(Bytes({0}), 41, 4096, 0, QByteArray()), 0, 1))
                  .endsWith(QStringLiteral("Additional 1=EDNS0 OPT, UDP payload size 4096")));
  EXPECT_TRUE(DnsLines(response(Rr(pointer, 16, 1, 5, Bytes({1, 'a', 2, 'b', 'c'})), 1))
                  .endsWith(QStringLiteral("\"a\" \"bc\"")));
  EXPECT_TRUE(DnsLines(response(Rr(pointer, 15, 1, 5, Be16(10) + pointer), 1))
                  .endsWith(QStringLiteral("preference 10, www.example.com")));
  EXPECT_TRUE(DnsLines(response(Rr(pointer, 33, 1, 5, Be16(1) + Be16(2) + Be16(5060) + pointer), 1))
                  .endsWith(QStringLiteral("priority 1, weight 2, port 5060, www.example.com")));
  EXPECT_TRUE(DnsLines(response(Rr(pointer, 28, 1, 5, QByteArray(15, 0) + Bytes({1})), 1))
                  .endsWith(QStringLiteral(", ::1")));
  EXPECT_TRUE(
      DnsLines(response(Rr(pointer, 6, 1, 5, Bytes({2, 'n', 's', 0, 1, 'm', 0}) + QByteArray(20, 0)), 1))
          .endsWith(QStringLiteral("SOA IN, TTL 5, ns m")));

  QByteArray thirty;
  for (int i = 0; i < 30; ++i) thirty += Rr(pointer, 1, 1, 1, Bytes({10, 0, 0, i}));
  const QString many = DnsLines(response(thirty, 30));
  EXPECT_TRUE(many.contains(QStringLiteral("Answer 23=")));
  EXPECT_FALSE(many.contains(QStringLiteral("Answer 24=")));
  EXPECT_TRUE(many.endsWith(QStringLiteral("...=7 more record(s)")));
  // Data running past the end: the lines so far, no "..." line.
  const QString cut = DnsLines(response(thirty + Rr(pointer, 1, 1, 1, QByteArray()).left(10) + Be16(40), 31));
  EXPECT_FALSE(cut.contains(QStringLiteral("...=")));
  // Over TCP: a long length prefix is cut to the payload; one byte is nothing.
  const QByteArray message = response(Rr(pointer, 1, 1, 60, Bytes({1, 2, 3, 4})), 1);
  EXPECT_TRUE(DnsLines(Be16(5000) + message, true).endsWith(QStringLiteral("1.2.3.4")));
  EXPECT_EQ(DnsLines(Bytes({0}), true), QString());
}

QString SipLines(const QByteArray& b) {
  EthDetailList d;
  DissectSip(U(b), b.size(), d);
  return Lines(d);
}

TEST(EthDissectors, Sip) {
  EXPECT_EQ(SipLines("SIP/2.0 200"), QString());
  EXPECT_EQ(SipLines("sip/2.0 180 Ringing\r\n"), QString());
  EXPECT_EQ(SipLines("INVITE sip:bob@example.com SIP/2.0\r\nVIA : SIP/2.0/UDP host\r\nv: second\r\nSubject: "
                     "hi\r\nCSeq: 1 INVITE\r\n\r\n"),
            QStringLiteral("Request=INVITE\nRequest-URI=sip:bob@example.com\nVia=SIP/2.0/UDP "
                           "host\nVia=second\nCSeq=1 INVITE"));
  EXPECT_EQ(SipLines("SIP/2.0 180 Ringing\r\nContent-Length: 100\r\n\r\n" + QByteArray(100, 'x')),
            QStringLiteral("Status=180 Ringing\nContent-Length=100\nMessage Body=100 bytes"));
  EXPECT_EQ(SipLines("xxxxx\r\nSIP/2.0"), QString());
  EXPECT_EQ(SipLines("SIP/2.0\r\nTo: x\r\n"), QStringLiteral("Request=SIP/2.0\nTo=x"));
  EXPECT_EQ(SipLines("BYE  sip:a SIP/2.0\r\n\r\n"), QStringLiteral("Request=BYE\nRequest-URI="));
  const QByteArray long_header = "OPTIONS sip:a SIP/2.0\r\nX: " + QByteArray(5000, 'y') + "\r\n\r\nbody";
  EXPECT_FALSE(SipLines(long_header).contains(QStringLiteral("Message Body")));
  QByteArray lines = "OPTIONS sip:a SIP/2.0\r\n";
  for (int i = 0; i < 70; ++i) lines += "Expires: " + QByteArray::number(i) + "\r\n";
  const QString capped = SipLines(lines);
  EXPECT_TRUE(capped.contains(QStringLiteral("Expires=62")));
  EXPECT_FALSE(capped.contains(QStringLiteral("Expires=63")));
}

QString EtherCat(const QByteArray& b, bool udp = false) {
  EthDetailList d;
  DissectEtherCat(U(b), b.size(), udp, d);
  if (!d.isEmpty()) {
    EXPECT_EQ(d.first().title, udp ? QStringLiteral("EtherCAT (over UDP)") : QStringLiteral("EtherCAT"));
  }
  return Lines(d);
}

QByteArray Datagram(uint8_t command, bool more, int data = 2, uint16_t wkc = 3) {
  const uint16_t word = uint16_t(data | (more ? 0x8000 : 0));
  return Bytes({command, 5, 0x34, 0x12, 0x78, 0x56, word & 0xFF, word >> 8, 0x01, 0x00}) +
         QByteArray(data, 0) + Bytes({wkc & 0xFF, wkc >> 8});
}

QByteArray EtherCatFrame(const QByteArray& datagrams, int type = 1) {
  const uint16_t h = uint16_t(datagrams.size() | type << 12);
  return Bytes({h & 0xFF, h >> 8}) + datagrams;
}

TEST(EthDissectors, EtherCat) {
  EXPECT_EQ(EtherCat(Bytes({0x10})), QString());
  EXPECT_EQ(EtherCat(Bytes({0x00, 0x10})),
            QStringLiteral("Length=0 bytes\nType=1 (EtherCAT commands (datagrams))"));
  EXPECT_EQ(EtherCat(EtherCatFrame(Datagram(4, false), 4)),
            QStringLiteral("Length=14 bytes\nType=4 (Network variables)"));
  EXPECT_EQ(
      EtherCat(EtherCatFrame(Datagram(12, false, 0)), true),
      QStringLiteral("Length=12 bytes\nType=1 (EtherCAT commands (datagrams))\n"
                     "Datagram 1=LRW (12), index 5, logical 0x56781234, data 0 bytes, IRQ 0x0001, WKC 3"));
  EXPECT_TRUE(EtherCat(EtherCatFrame(Datagram(13, false)))
                  .endsWith(QStringLiteral(
                      "ARMW (13), index 5, ADP 0x1234 / ADO 0x5678, data 2 bytes, IRQ 0x0001, WKC 3")));
  EXPECT_TRUE(EtherCat(EtherCatFrame(Datagram(20, false))).contains(QStringLiteral("cmd (20)")));
  QByteArray twenty;
  for (int i = 0; i < 20; ++i) twenty += Datagram(1, i < 19);
  const QString chained = EtherCat(EtherCatFrame(twenty));
  EXPECT_TRUE(chained.contains(
      QStringLiteral("Datagram 16=APRD (1), index 5, ADP 0x1234 / ADO 0x5678, data 2 bytes, more follow")));
  EXPECT_FALSE(chained.contains(QStringLiteral("Datagram 17")));
  EXPECT_TRUE(chained.endsWith(QStringLiteral("...=4 more datagram(s)")));
  EXPECT_FALSE(EtherCat(EtherCatFrame(Datagram(1, false) + Datagram(1, false)))
                   .contains(QStringLiteral("Datagram 2")));
  EXPECT_TRUE(EtherCat(EtherCatFrame(Datagram(1, false, 4)).left(2 + 10 + 4))
                  .endsWith(QStringLiteral("WKC (truncated)")));
  QByteArray short_length = EtherCatFrame(Datagram(1, false, 0));
  short_length[0] = 11;  // end = 13: no datagram rows
  EXPECT_EQ(EtherCat(short_length),
            QStringLiteral("Length=11 bytes\nType=1 (EtherCAT commands (datagrams))"));
}

// The dissectors sit on the frame decoding's port and type dispatch.
TEST(EthDissectors, FrameDecodingCallsThemAndSkipsSomeIpAfterASection) {
  auto udp = [](uint16_t port, const QByteArray& payload) {
    EthFrameInfo f;
    f.Decode(QString(), QString(), 0x0800,
             ethtest::Ipv4Header(17, 28 + payload.size()) + ethtest::UdpHeader(40000, port, payload.size()) +
                 payload);
    return f;
  };
  const QByteArray someip = ethtest::SomeIp(1, 1, QByteArray(8, 0));
  EXPECT_TRUE(udp(67, someip).has_someip) << "no DHCP section: SOME/IP is tried";
  const EthFrameInfo dhcp = udp(67, Dhcp(1, Bytes({53, 1, 1, 255})));
  ASSERT_EQ(dhcp.details.size(), 1);
  EXPECT_EQ(dhcp.details[0].title, QStringLiteral("DHCP"));
  EXPECT_FALSE(dhcp.has_someip);
  EXPECT_EQ(udp(53, Be16(1) + Be16(0x0100) + QByteArray(8, 0)).details.value(0).title, QStringLiteral("DNS"));
  EXPECT_EQ(udp(34980, EtherCatFrame(Datagram(1, false))).details.value(0).title,
            QStringLiteral("EtherCAT (over UDP)"));

  EthFrameInfo arp;
  arp.Decode(QString(), QString(), 0x8035, ArpPacket(3, QByteArray(4, 1), QByteArray(4, 2)));
  EXPECT_EQ(arp.details.value(0).title, QStringLiteral("RARP"));
  EthFrameInfo icmp6;
  const QByteArray echo = Bytes({128, 0, 0, 0, 0, 1, 0, 1});
  icmp6.Decode(QString(), QString(), 0x86DD,
               Be32(0x60000000) + Be16(8) + Bytes({58, 64}) + QByteArray(32, 0) + echo);
  EXPECT_EQ(icmp6.details.value(0).title, QStringLiteral("ICMPv6"));
}

TEST(EthDissectors, RandomPayloadsOnTheirPortsStayInBounds) {
  QRandomGenerator rng(5060);
  const uint16_t ports[] = {53, 67, 5060, 34980};
  EthFrameInfo f;
  for (int i = 0; i < 20000; ++i) {
    QByteArray payload(int(rng.bounded(600)), Qt::Uninitialized);
    for (char& c : payload) c = char(rng.bounded(256));
    if (payload.size() > 240 && rng.bounded(2)) {
      payload[236] = 99;
      payload[237] = char(130);
      payload[238] = 83;
      payload[239] = 99;
    }
    const uint16_t port = ports[rng.bounded(4)];
    const bool tcp = rng.bounded(2);
    QByteArray data;
    if (tcp)
      data = ethtest::Ipv4Header(6, 40 + payload.size()) + Be16(40000) + Be16(port) + QByteArray(8, 0) +
             Bytes({0x50, 0x18}) + QByteArray(6, 0) + payload;
    else
      data = ethtest::Ipv4Header(17, 28 + payload.size()) + ethtest::UdpHeader(40000, port, payload.size()) +
             payload;
    const QByteArray exact(data.constData(), data.size());
    f.Decode(QString(), QString(), 0x0800, exact);
    QString html;
    f.DetailHtml(html);
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table>")));
  }
  for (int i = 0; i < 5000; ++i) {
    QByteArray data(int(rng.bounded(80)), Qt::Uninitialized);
    for (char& c : data) c = char(rng.bounded(256));
    const QByteArray exact(data.constData(), data.size());
    f.Decode(QString(), QString(), rng.bounded(2) ? 0x0806 : 0x88A4, exact);
    if (exact.size() > 20) {
      QByteArray ip = ethtest::Ipv4Header(uint8_t(rng.bounded(2) ? 1 : 2), 20 + exact.size()) + exact;
      f.Decode(QString(), QString(), 0x0800, ip);
    }
  }
}

}  // namespace
