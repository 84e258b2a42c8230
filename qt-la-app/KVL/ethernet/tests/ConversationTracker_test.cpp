// Conversations, endpoints and the protocol hierarchy, fragments included.
#include "ethernet/analysis/ConversationTracker.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/tests/EthAnalysisFrames.h"

#include <gtest/gtest.h>

namespace {

using ethtest::Be16;
using ethtest::Packet;

const EthConversation* Find(const EthRptResults& results, const QString& type) {
  for (const EthConversation& c : results.conversations)
    if (c.type == type) return &c;
  return nullptr;
}

const EthEndpoint* FindEndpoint(const EthRptResults& results, const QString& type, const QString& address) {
  for (const EthEndpoint& e : results.endpoints)
    if (e.type == type && e.address == address) return &e;
  return nullptr;
}

QString Path(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << QLatin1String(name);
  return list.join(QChar(0x1F));
}

EthernetReportPacket Udp(int32_t row, const char* src, const char* dst, uint16_t sport, uint16_t dport,
                         const QByteArray& payload, const QString& src_mac = ethtest::kMacA,
                         const QString& dst_mac = ethtest::kMacB) {
  return Packet(
      0x0800,
      ethtest::Ipv4Packet(src, dst, 17, uint16_t(row), 0, false, ethtest::UdpDatagram(sport, dport, payload)),
      row, 0, src_mac, dst_mac);
}

TEST(ConversationTracker, AReplyJoinsTheConversationOfItsRequest) {
  ethtest::AnalysisDriver run;
  run.Add(Udp(1, "10.0.0.2", "10.0.0.1", 40001, 40002, "request", ethtest::kMacB, ethtest::kMacA));
  run.Add(Udp(2, "10.0.0.1", "10.0.0.2", 40002, 40001, "reply, longer", ethtest::kMacA, ethtest::kMacB));
  EXPECT_EQ(run.results.conversations.size(), 3);
  const EthConversation* ip = Find(run.results, QStringLiteral("IPv4"));
  ASSERT_TRUE(ip);
  EXPECT_EQ(ip->address_a, QStringLiteral("10.0.0.1"));
  EXPECT_EQ(ip->address_b, QStringLiteral("10.0.0.2"));
  EXPECT_EQ(ip->packets_b_to_a, 1);
  EXPECT_EQ(ip->packets_a_to_b, 1);
  EXPECT_EQ(ip->bytes_b_to_a, 14 + 20 + 8 + 7);
  EXPECT_EQ(ip->bytes_a_to_b, 14 + 20 + 8 + 13);
  EXPECT_EQ(ip->first_row, 1);
  EXPECT_EQ(ip->last_row, 2);
  EXPECT_EQ(ip->protocols, QStringList{QStringLiteral("Data")});
  const EthConversation* udp = Find(run.results, QStringLiteral("UDP"));
  ASSERT_TRUE(udp);
  EXPECT_EQ(udp->address_a, QStringLiteral("10.0.0.1:40002"));
  const EthEndpoint* server = FindEndpoint(run.results, QStringLiteral("IPv4"), QStringLiteral("10.0.0.2"));
  ASSERT_TRUE(server);
  EXPECT_EQ(server->sent_packets, 1);
  EXPECT_EQ(server->received_packets, 1);
  EXPECT_EQ(server->first_row, 1);
  EXPECT_EQ(run.results.protocol_hierarchy.value(Path({"Ethernet", "IPv4", "UDP", "Data"})).packets, 2);
}

TEST(ConversationTracker, AddressesOrderAsTextAndLabelsStopAtSixteen) {
  EthRptResults results;
  ConversationTracker tracker(&results);
  tracker.AddConversation(QStringLiteral("IPv4"), QStringLiteral("192.168.1.9"),
                          QStringLiteral("192.168.1.10"), QStringLiteral("P0"), 100, 1, 10);
  for (int i = 1; i < 20; ++i)
    tracker.AddConversation(QStringLiteral("IPv4"), QStringLiteral("192.168.1.10"),
                            QStringLiteral("192.168.1.9"), QStringLiteral("P%1").arg(i), 10, i + 1, 10 + i);
  ASSERT_EQ(results.conversations.size(), 1);
  const EthConversation& c = results.conversations[0];
  EXPECT_EQ(c.address_a, QStringLiteral("192.168.1.10"));
  EXPECT_EQ(c.packets_b_to_a, 1);
  EXPECT_EQ(c.bytes_b_to_a, 100);
  EXPECT_EQ(c.packets_a_to_b, 19);
  EXPECT_EQ(c.protocols.size(), 16);
  EXPECT_EQ(c.protocols.last(), QStringLiteral("P15"));
  EXPECT_EQ(c.last_time_ps, 29);

  tracker.AddConversation(QStringLiteral("IPv4"), QStringLiteral("10.0.0.7"), QStringLiteral("10.0.0.7"), {},
                          60, 30, 0);
  const EthEndpoint* self = FindEndpoint(results, QStringLiteral("IPv4"), QStringLiteral("10.0.0.7"));
  ASSERT_TRUE(self);
  EXPECT_EQ(self->sent_packets, 1);
  EXPECT_EQ(self->received_packets, 1);
  EXPECT_EQ(results.conversations.last().packets_a_to_b, 1);
  EXPECT_TRUE(results.conversations.last().protocols.isEmpty());
}

TEST(ConversationTracker, FragmentsAndTheirDatagramCountOnceALayer) {
  ethtest::AnalysisDriver run;
  const QByteArray datagram = ethtest::UdpDatagram(40001, 53, QByteArray(40, 'q'));  // 48 bytes
  const QByteArray tag = Be16(0x0005) + Be16(0x0800);
  EthernetReportPacket first =
      Packet(0x8100, tag + ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 9, 0, true, datagram.left(24)), 1);
  EthernetReportPacket second = Packet(
      0x8100, tag + ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 9, 24, false, datagram.mid(24)), 2);
  EXPECT_EQ(run.Add(first), 1);
  EXPECT_EQ(run.Add(second), 2);
  const int frame_bytes = 2 * (14 + 4 + 20 + 24);
  const auto& h = run.results.protocol_hierarchy;
  for (const QString& path :
       {Path({"Ethernet"}), Path({"Ethernet", "VLAN"}), Path({"Ethernet", "VLAN", "IPv4"}),
        Path({"Ethernet", "VLAN", "IPv4", "IP Fragments"})}) {
    EXPECT_EQ(h.value(path).packets, 2) << path.toStdString();
    EXPECT_EQ(h.value(path).bytes, frame_bytes) << path.toStdString();
  }
  // The rebuilt datagram: below "Reassembled" only, with its own size.
  EXPECT_EQ(h.value(Path({"Ethernet", "IPv4", "IP Fragments", "Reassembled"})).packets, 1);
  EXPECT_EQ(h.value(Path({"Ethernet", "IPv4", "IP Fragments", "Reassembled", "UDP"})).bytes, 20 + 48);
  EXPECT_EQ(h.value(Path({"Ethernet", "IPv4", "IP Fragments", "Reassembled", "UDP", "DNS"})).first_row, 1);
  EXPECT_FALSE(h.contains(Path({"Ethernet", "IPv4"})));
  EXPECT_FALSE(h.contains(Path({"Ethernet", "IPv4", "IP Fragments"})));

  const EthConversation* eth = Find(run.results, QStringLiteral("Ethernet"));
  const EthConversation* ip = Find(run.results, QStringLiteral("IPv4"));
  const EthConversation* udp = Find(run.results, QStringLiteral("UDP"));
  ASSERT_TRUE(eth && ip && udp);
  EXPECT_EQ(eth->packets_a_to_b + eth->packets_b_to_a, 2);
  EXPECT_EQ(eth->bytes_a_to_b + eth->bytes_b_to_a, frame_bytes);
  EXPECT_EQ(ip->packets_a_to_b, 2);
  EXPECT_EQ(ip->protocols, QStringList{QStringLiteral("IP Fragments")});
  EXPECT_EQ(udp->packets_a_to_b, 1);
  EXPECT_EQ(udp->bytes_a_to_b, 20 + 48);
  EXPECT_EQ(udp->first_row, 1);
  EXPECT_EQ(udp->protocols, QStringList{QStringLiteral("DNS")});
}

TEST(ConversationTracker, NonIpFramesOnlyTalkEthernet) {
  ethtest::AnalysisDriver run;
  run.Add(Packet(0x0806, QByteArray(28, 0), 1));
  run.Add(Packet(0x22F0, QByteArray(24, 0), 2));
  ASSERT_EQ(run.results.conversations.size(), 1);
  EXPECT_EQ(run.results.conversations[0].type, QStringLiteral("Ethernet"));
  EXPECT_EQ(run.results.conversations[0].packets_a_to_b, 2);
  EXPECT_EQ(run.results.endpoints.size(), 2);
}

TEST(ConversationTracker, ContinuationsOfSomeIpStreamsCountAsSomeIp) {
  ethtest::AnalysisDriver run;
  const QByteArray message = ethtest::SomeIp(0x1234, 1, QByteArray(40, 'b'));
  auto segment = [](int32_t row, uint32_t seq, const QByteArray& payload) {
    return Packet(0x0800,
                  ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 6, uint16_t(row), 0, false,
                                      ethtest::TcpHeader(40001, 30501, seq, 0x18) + payload),
                  row);
  };
  run.Add(segment(1, 1, message.left(20)));
  run.Add(segment(2, 21, message.mid(20)));
  const auto& h = run.results.protocol_hierarchy;
  EXPECT_EQ(h.value(Path({"Ethernet", "IPv4", "TCP", "SOME/IP"})).packets, 2);
  EXPECT_FALSE(h.contains(Path({"Ethernet", "IPv4", "TCP", "Data"})));
  EXPECT_EQ(Find(run.results, QStringLiteral("TCP"))->protocols, QStringList{QStringLiteral("SOME/IP")});
}

}  // namespace
