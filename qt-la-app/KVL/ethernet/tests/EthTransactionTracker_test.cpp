// ARP, DHCP, DNS and ICMP echo transactions of the capture analysis: pairing,
// the ARP address table, the end-of-capture warnings, the text helpers, and
// DNS pairs against tshark's dns.response_in on a generated capture.
#include "ethernet/analysis/EthTransactionTracker.h"
#include "ethernet/analysis/EthTransactionTexts.h"
#include "ethernet/tests/EthAnalysisFrames.h"
#include "ethernet/tests/EthPcapFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace ethtest;

QByteArray Mac(int last) { return Bytes({0x02, 0, 0, 0, 0, last}); }

EthernetReportPacket Arp(int row, int opcode, int sender_mac, const char* sender_ip, const char* target_ip) {
  const QByteArray body = Be16(1) + Be16(0x0800) + Bytes({6, 4}) + Be16(uint32_t(opcode)) + Mac(sender_mac) +
                          Ipv4Address(sender_ip) + QByteArray(6, 0) + Ipv4Address(target_ip);
  return Packet(0x0806, body, row);
}

EthernetReportPacket Udp4(int row, const char* src, const char* dst, uint16_t sport, uint16_t dport,
                          const QByteArray& payload) {
  return Packet(0x0800, Ipv4Packet(src, dst, 17, uint16_t(row), 0, false, UdpDatagram(sport, dport, payload)),
                row);
}

// A BOOTP/DHCP message; `type` < 0 leaves out option 53.
QByteArray Dhcp(uint32_t xid, int type, const char* yiaddr = "0.0.0.0", int client_mac = 0x0c) {
  QByteArray b = Bytes({1, 1, 6, 0}) + Be32(xid) + QByteArray(8, 0) + Ipv4Address(yiaddr) + QByteArray(8, 0) +
                 Mac(client_mac) + QByteArray(10 + 64 + 128, 0) + Bytes({0x63, 0x82, 0x53, 0x63});
  if (type >= 0) b += Bytes({53, 1, type});
  return b + Bytes({255});
}

QByteArray DnsName(const std::vector<const char*>& labels) {
  QByteArray out;
  for (const char* label : labels) out += char(qstrlen(label)) + QByteArray(label);
  return out + char(0);
}

QByteArray Dns(uint16_t id, uint16_t flags, uint16_t answers, const QByteArray& question) {
  return Be16(id) + Be16(flags) + Be16(1) + Be16(answers) + Be16(0) + Be16(0) + question;
}

QByteArray Echo(int type, uint16_t id, uint16_t seq) {
  return Bytes({type, 0, 0, 0}) + Be16(id) + Be16(seq) + QByteArray(4, 'x');
}

class TransactionsTest : public ::testing::Test {
 protected:
  void Feed(const EthernetReportPacket& packet) {
    EthFrameInfo frame;
    frame.Decode(packet.dst, packet.src, packet.ethertype, packet.data);
    tracker.OnPacket(Context(packet, frame, false));
  }
  const EthTransaction& Tx(int i) const { return results.transactions.at(i); }

  EthRptResults results;
  EthTransactionTracker tracker{&results};
};

TEST_F(TransactionsTest, ArpAnnouncementProbeAndPairing) {
  Feed(Arp(1, 1, 0x0a, "10.0.0.5", "10.0.0.5"));  // announcement
  Feed(Arp(2, 1, 0x0b, "0.0.0.0", "10.0.0.9"));   // probe
  Feed(Arp(3, 1, 0x0a, "10.0.0.5", "10.0.0.7"));
  Feed(Arp(4, 1, 0x0a, "10.0.0.5", "10.0.0.7"));
  Feed(Arp(5, 2, 0x0c, "10.0.0.7", "10.0.0.5"));
  Feed(Arp(6, 2, 0x0c, "10.0.0.7", "10.0.0.5"));
  EXPECT_TRUE(results.expert_items.isEmpty());
  tracker.Finish();

  ASSERT_EQ(results.transactions.size(), 5);
  EXPECT_EQ(Tx(0).status, "Gratuitous ARP (no answer expected)");
  EXPECT_EQ(Tx(0).detail, "Announcement of 10.0.0.5");
  EXPECT_EQ(Tx(0).client, "10.0.0.5 (02-00-00-00-00-0A)");
  EXPECT_TRUE(Tx(0).server.isEmpty());
  EXPECT_FALSE(Tx(0).problem);

  // The probe stays open under 0.0.0.0|target and ends unanswered.
  EXPECT_EQ(Tx(1).detail, "Who has 10.0.0.9? Tell 0.0.0.0");
  EXPECT_EQ(Tx(1).status, "No reply");

  // Two equal requests: the reply answers the second, the first ends open.
  EXPECT_EQ(Tx(2).status, "No reply");
  EXPECT_TRUE(Tx(2).problem);
  EXPECT_EQ(Tx(3).status, "Answered: 10.0.0.7 is at 02-00-00-00-00-0C");
  EXPECT_EQ(Tx(3).server, "10.0.0.7 (02-00-00-00-00-0C)");
  EXPECT_EQ(Tx(3).resp_row, 5);
  EXPECT_FALSE(Tx(3).problem);

  EXPECT_EQ(Tx(4).status, "Reply without a captured request");
  EXPECT_EQ(Tx(4).req_row, 0);
  EXPECT_EQ(Tx(4).resp_row, 6);
  EXPECT_EQ(Tx(4).client, "10.0.0.5");

  // Warnings for the probe and the first request only, at their requests.
  ASSERT_EQ(results.expert_items.size(), 2);
  EXPECT_EQ(results.expert_items[0].subject, "0.0.0.0 (02-00-00-00-00-0B) -> 10.0.0.9");
  EXPECT_EQ(results.expert_items[0].summary, "Who has 10.0.0.9? Tell 0.0.0.0: No reply");
  EXPECT_EQ(results.expert_items[0].row, 2);
  EXPECT_EQ(results.expert_items[1].row, 3);
}

TEST_F(TransactionsTest, ArpProbeLeavesTheAddressTable) {
  // A probe from 0.0.0.0 by another MAC must not count as a conflict.
  Feed(Arp(1, 1, 0x0a, "0.0.0.0", "10.0.0.1"));
  Feed(Arp(2, 1, 0x0b, "0.0.0.0", "10.0.0.1"));
  EXPECT_TRUE(results.expert_items.isEmpty());
}

TEST_F(TransactionsTest, ArpConflictAtEachChangeOfMac) {
  Feed(Arp(1, 2, 0x0a, "10.0.0.3", "10.0.0.9"));
  Feed(Arp(2, 2, 0x0a, "10.0.0.3", "10.0.0.9"));
  Feed(Arp(3, 1, 0x0b, "10.0.0.3", "10.0.0.3"));
  Feed(Arp(4, 2, 0x0a, "10.0.0.3", "10.0.0.9"));
  ASSERT_EQ(results.expert_items.size(), 2);
  const EthExpertItem& first = results.expert_items[0];
  EXPECT_EQ(first.group, "ARP");
  EXPECT_EQ(first.severity, "Warning");
  EXPECT_EQ(first.subject, "10.0.0.3");
  EXPECT_EQ(first.summary,
            "IP address 10.0.0.3 claimed by 02-00-00-00-00-0B, earlier by 02-00-00-00-00-0A "
            "(address conflict or a changed device)");
  EXPECT_EQ(first.row, 3);
  EXPECT_EQ(results.expert_items[1].summary,
            "IP address 10.0.0.3 claimed by 02-00-00-00-00-0A, earlier by 02-00-00-00-00-0B "
            "(address conflict or a changed device)");
}

TEST_F(TransactionsTest, ArpIgnoresOtherHardwareAndShortBodies) {
  EthernetReportPacket wrong_hw = Arp(1, 1, 0x0a, "10.0.0.1", "10.0.0.2");
  wrong_hw.data[1] = 6;
  EthernetReportPacket short_body = Arp(2, 1, 0x0a, "10.0.0.1", "10.0.0.2");
  short_body.data.chop(1);
  Feed(wrong_hw);
  Feed(short_body);
  tracker.Finish();
  EXPECT_TRUE(results.transactions.isEmpty());
}

TEST_F(TransactionsTest, ArpBehindVlanTag) {
  EthernetReportPacket p = Arp(1, 1, 0x0a, "10.0.0.1", "10.0.0.2");
  p.data = Bytes({0x00, 0x05, 0x08, 0x06}) + p.data;
  p.ethertype = 0x8100;
  Feed(p);
  ASSERT_EQ(results.transactions.size(), 1);
  EXPECT_EQ(Tx(0).detail, "Who has 10.0.0.2? Tell 10.0.0.1");
}

TEST_F(TransactionsTest, DhcpExchangeUnderOneXid) {
  Feed(Udp4(1, "0.0.0.0", "255.255.255.255", 68, 67, Dhcp(0xdeadbeef, 1)));
  Feed(Udp4(2, "10.0.0.1", "255.255.255.255", 67, 68, Dhcp(0xdeadbeef, 2, "10.0.0.50")));
  Feed(Udp4(3, "0.0.0.0", "255.255.255.255", 68, 67, Dhcp(0xdeadbeef, 3)));
  Feed(Udp4(4, "10.0.0.2", "255.255.255.255", 67, 68, Dhcp(0xdeadbeef, 5, "10.0.0.50")));
  tracker.Finish();
  ASSERT_EQ(results.transactions.size(), 1);
  EXPECT_EQ(Tx(0).detail, "xid 0xdeadbeef: Discover -> Offer -> Request -> ACK");
  EXPECT_EQ(Tx(0).status, "Address 10.0.0.50 assigned");
  EXPECT_EQ(Tx(0).server, "10.0.0.2");
  EXPECT_EQ(Tx(0).client, "02-00-00-00-00-0C");
  EXPECT_EQ(Tx(0).req_row, 1);
  EXPECT_EQ(Tx(0).resp_row, 4);
  EXPECT_FALSE(Tx(0).problem);
  EXPECT_TRUE(results.expert_items.isEmpty());
}

TEST_F(TransactionsTest, DhcpWithoutTypeEndsIncompleteAndNakWarns) {
  Feed(Udp4(1, "0.0.0.0", "255.255.255.255", 68, 67, Dhcp(0x00000007, -1)));
  Feed(Udp4(2, "0.0.0.0", "255.255.255.255", 68, 67, Dhcp(0x00000008, 3)));
  Feed(Udp4(3, "10.0.0.1", "255.255.255.255", 67, 68, Dhcp(0x00000008, 6)));
  // 239 bytes: one short of the fixed part and cookie.
  Feed(Udp4(4, "0.0.0.0", "255.255.255.255", 68, 67, Dhcp(0x00000009, 1).left(239)));
  ASSERT_EQ(results.expert_items.size(), 1);
  EXPECT_EQ(results.expert_items[0].summary, "xid 0x00000008: Request -> NAK: the server refused (NAK)");
  tracker.Finish();

  ASSERT_EQ(results.transactions.size(), 2);
  EXPECT_EQ(Tx(0).detail, "xid 0x00000007: type 0");
  EXPECT_EQ(Tx(0).status, "Incomplete (no ACK / NAK captured)");
  EXPECT_EQ(Tx(1).status, "Refused (NAK)");
  EXPECT_TRUE(Tx(1).problem);
  ASSERT_EQ(results.expert_items.size(), 2);
  EXPECT_EQ(results.expert_items[1].subject, "02-00-00-00-00-0C");
  EXPECT_EQ(results.expert_items[1].summary, "xid 0x00000007: type 0: Incomplete (no ACK / NAK captured)");
}

TEST_F(TransactionsTest, DnsPairingAndAnswers) {
  const QByteArray q = DnsName({"example", "com"}) + Be16(1) + Be16(1);
  Feed(Udp4(1, "10.0.0.1", "10.0.0.53", 40000, 53, Dns(0x1234, 0x0100, 0, q)));
  Feed(Udp4(2, "10.0.0.53", "10.0.0.1", 53, 40000, Dns(0x1234, 0x8183, 0, q)));
  Feed(Udp4(3, "10.0.0.53", "10.0.0.1", 53, 40000, Dns(0x1234, 0x8183, 0, q)));
  Feed(Udp4(4, "10.0.0.1", "10.0.0.53", 40001, 53, Dns(0x0001, 0x0100, 0, q)));
  Feed(Udp4(5, "10.0.0.53", "10.0.0.1", 53, 40001, Dns(0x0001, 0x8180, 2, q)));
  Feed(Udp4(6, "10.0.0.1", "10.0.0.53", 40002, 53, Dns(0x0002, 0x0100, 0, q)));
  tracker.Finish();

  ASSERT_EQ(results.transactions.size(), 4);
  EXPECT_EQ(Tx(0).detail, "example.com A (id 0x1234)");
  EXPECT_EQ(Tx(0).client, "10.0.0.1:40000");
  EXPECT_EQ(Tx(0).server, "10.0.0.53:53");
  EXPECT_EQ(Tx(0).status, "NXDOMAIN");
  EXPECT_TRUE(Tx(0).problem);
  EXPECT_EQ(Tx(1).status, "Response without a captured query: NXDOMAIN");
  EXPECT_EQ(Tx(1).client, "10.0.0.1:40000");
  EXPECT_TRUE(Tx(1).problem);
  EXPECT_EQ(Tx(2).status, "OK, 2 answer(s)");
  EXPECT_FALSE(Tx(2).problem);
  EXPECT_EQ(Tx(3).status, "No response");

  // One warning for the NXDOMAIN answer, none for the one without query,
  // one for the query left open.
  ASSERT_EQ(results.expert_items.size(), 2);
  EXPECT_EQ(results.expert_items[0].subject, "10.0.0.1:40000 -> 10.0.0.53:53");
  EXPECT_EQ(results.expert_items[0].summary, "example.com A (id 0x1234): NXDOMAIN");
  EXPECT_EQ(results.expert_items[0].row, 2);
  EXPECT_EQ(results.expert_items[1].row, 6);
}

TEST_F(TransactionsTest, IcmpEchoV4AndV6AfterExtensionHeader) {
  Feed(Packet(0x0800, Ipv4Packet("10.0.0.1", "10.0.0.2", 1, 1, 0, false, Echo(8, 0x00ab, 7)), 1));
  Feed(Packet(0x0800, Ipv4Packet("10.0.0.2", "10.0.0.1", 1, 2, 0, false, Echo(0, 0x00ab, 7)), 2));
  Feed(Packet(0x0800, Ipv4Packet("10.0.0.2", "10.0.0.1", 1, 3, 0, false, Echo(0, 0x00ab, 8)), 3));
  // A later IPv4 fragment is never read as ICMP.
  Feed(Packet(0x0800, Ipv4Packet("10.0.0.1", "10.0.0.2", 1, 4, 8, false, Echo(8, 0x00ab, 9)), 4));

  // IPv6 with an 8-byte Hop-by-Hop header before the echo request.
  const QByteArray echo6 = Echo(128, 0x0102, 300);
  QByteArray addresses(32, 0);
  addresses[15] = 1;
  addresses[31] = 2;
  const QByteArray ipv6 = Be32(0x60000000) + Be16(uint32_t(8 + echo6.size())) + Bytes({0, 64}) + addresses +
                          Bytes({58, 0, 1, 4, 0, 0, 0, 0}) + echo6;
  Feed(Packet(0x86DD, ipv6, 5));
  tracker.Finish();

  ASSERT_EQ(results.transactions.size(), 3);
  EXPECT_EQ(Tx(0).protocol, "ICMP Echo");
  EXPECT_EQ(Tx(0).detail, "id 0x00ab, seq 7");
  EXPECT_EQ(Tx(0).status, "Echo reply received");
  EXPECT_EQ(Tx(0).resp_row, 2);
  EXPECT_EQ(Tx(1).status, "Reply without a captured request");
  EXPECT_EQ(Tx(1).client, "10.0.0.1");
  EXPECT_EQ(Tx(2).protocol, "ICMPv6 Echo");
  EXPECT_EQ(Tx(2).detail, "id 0x0102, seq 300");
  EXPECT_EQ(Tx(2).status, "No response");
}

TEST(TransactionTexts, DnsQuestionNames) {
  struct Case {
    QByteArray question;
    const char* text;
  };
  const Case cases[] = {
      {DnsName({"example", "com"}) + Be16(1) + Be16(1), "example.com A"},
      {DnsName({"a", "b"}) + Be16(28) + Be16(1), "a.b AAAA"},
      {DnsName({"x"}) + Be16(99) + Be16(1), "x type 99"},
      // A compression pointer ends the name and drops the type.
      {Bytes({3, 'w', 'w', 'w', 0xC0, 12}) + Be16(1) + Be16(1), "www"},
      // The type needs the root label and four more bytes.
      {DnsName({"ab"}) + Be16(1), "ab"},
      // A label running past the end stops the walk.
      {Bytes({3, 'a', 'b', 'c', 9, 'd'}), "abc"},
  };
  for (const Case& c : cases) {
    const QByteArray message = Dns(1, 0x0100, 0, c.question);
    EXPECT_EQ(DnsQuestionText(message, 0, message.size()), QString::fromLatin1(c.text)) << c.text;
  }
}

TEST(TransactionTexts, CodesAndTypes) {
  EXPECT_EQ(DhcpMessageTypeText(8), "Inform");
  EXPECT_EQ(DhcpMessageTypeText(9), "type 9");
  EXPECT_EQ(DnsRcodeText(5), "REFUSED");
  EXPECT_EQ(DnsRcodeText(6), "RCODE 6");
  EXPECT_EQ(DnsTypeText(255), "ANY");
}

// Every DNS response we pair names the row tshark's dns.response_in names for
// its query, and tshark pairs nothing we leave open.
TEST(TransactionsTshark, DnsPairsEqualResponseIn) {
  const QString tshark = Tshark();
  ASSERT_FALSE(tshark.isEmpty()) << "tshark is needed as the reference (scripts/setup.sh installs it)";
  TempDir dir;
  const QString pcap = dir.file(QStringLiteral("dns.pcap"));
  QString error;
  ASSERT_TRUE(GeneratePcap(pcap, 400, 162, false, &error, {QStringLiteral("--transactions")}))
      << error.toStdString();
  std::vector<PcapFrame> frames;
  ASSERT_TRUE(ReadPcap(pcap, frames));

  EthRptResults results;
  EthTransactionTracker tracker(&results);
  for (const PcapFrame& f : frames) {
    EthFrameInfo frame;
    frame.Decode(f.packet.dst, f.packet.src, f.packet.ethertype, f.packet.data);
    tracker.OnPacket(Context(f.packet, frame, false));
  }
  std::map<int, int> ours;  // query row -> response row
  int dns = 0;
  for (const EthTransaction& t : results.transactions) {
    if (t.protocol != QLatin1String("DNS") || t.req_row == 0) continue;
    ++dns;
    if (t.resp_row) ours[t.req_row] = t.resp_row;
  }
  ASSERT_GT(dns, 20);

  QByteArray out;
  ASSERT_TRUE(
      RunProgram(tshark,
                 {QStringLiteral("-r"), pcap, QStringLiteral("-n"), QStringLiteral("-2"),
                  QStringLiteral("-Y"), QStringLiteral("dns.flags.response == 0"), QStringLiteral("-T"),
                  QStringLiteral("fields"), QStringLiteral("-e"), QStringLiteral("frame.number"),
                  QStringLiteral("-e"), QStringLiteral("dns.response_in")},
                 &out, &error))
      << error.toStdString();
  std::map<int, int> theirs;
  int queries = 0;
  for (const QByteArray& line : out.split('\n')) {
    const QList<QByteArray> cells = line.split('\t');
    if (cells.size() < 2 || cells[0].isEmpty()) continue;
    ++queries;
    if (!cells[1].trimmed().isEmpty()) theirs[cells[0].toInt()] = cells[1].trimmed().toInt();
  }
  EXPECT_EQ(queries, dns);
  EXPECT_GT(theirs.size(), 10u);
  EXPECT_EQ(ours, theirs);
}

}  // namespace
