// The analysis run over a whole capture: time order, progress, cancelling,
// fragments analysed as their datagram, and the order of the result lists.
#include "ethernet/analysis/EthRptAnalysisJob.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"
#include "ethernet/dissect/SomeIpCatalogue.h"
#include "ethernet/tests/EthAnalysisFrames.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace ethtest;

const QString kNode = QStringLiteral("00-04-A3-11-22-33");
const QString kClient = QStringLiteral("00-04-A3-99-99-99");

// An RCP message in an NTSCF frame, addressed as the RCP tests do.
EthernetReportPacket Rcp(int row, int txn, bool response, const QByteArray& payload) {
  const int quadlets = (8 + payload.size() + 3) / 4;
  QByteArray m =
      Bytes({(14 << 1) | (quadlets >> 8), quadlets & 0xFF, 0, 0, 0, txn, response ? 0x40 : 0, 14}) + payload;
  m += QByteArray(quadlets * 4 - m.size(), 0);
  const QByteArray avtp = Bytes({0x82, 0x80 | (m.size() >> 8), m.size() & 0xFF, 7, 0x00, 0x04, 0xA3, 0x11,
                                 0x22, 0x33, 0x00, 0x01}) +
                          m;
  return Packet(0x22F0, avtp, row, 0, response ? kNode : kClient, response ? kClient : kNode);
}

// An RC server describing one GPIO endpoint on bus 1 in its EP0 registers.
QVector<EthernetReportPacket> RcpDiscovery() {
  QByteArray low(64, 0);
  low[36] = 0x01;  // configuration table at 0x0100
  low[41] = 0x40;  // EP-ID map at 0x0040
  low[42] = 1;
  QByteArray table(24, 0);
  table[12] = 2;  // EP1: GPIO
  return {Rcp(1, 1, false, Be16(0)),     Rcp(2, 1, true, low),
          Rcp(3, 2, false, Be16(0x40)),  Rcp(4, 2, true, Bytes({1, 1, 0, 0x20, 0, 0, 0, 0})),
          Rcp(5, 3, false, Be16(0x100)), Rcp(6, 3, true, table)};
}

EthernetReportPacket Filler(int row, int64_t time_ps) {
  return Packet(0x88B5, QByteArray(46, 1), row, time_ps);
}

class AnalysisRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RcpEndpointRegistry::Instance().SetFolder(dir_.path());
    SomeIpCatalogue::Instance().SetFolder(dir_.path());
  }
  void TearDown() override {
    RcpEndpointRegistry::Instance().SetFolder(QString());
    SomeIpCatalogue::Instance().SetFolder(QString());
  }

  void Run(const std::function<void(int32_t, int32_t)>& also = nullptr) {
    job.Run([&](int32_t done, int32_t total) {
      progress.push_back({done, total});
      if (also) also(done, total);
    });
  }
  std::vector<int> PacketRows() const {
    std::vector<int> rows;
    for (const EthernetReportPacket& p : job.packets) rows.push_back(p.row);
    return rows;
  }
  std::vector<int> ResultRows() const {
    std::vector<int> rows;
    for (const EthPacketRow& r : job.results.packet_rows) rows.push_back(r.row);
    return rows;
  }
  static void ExpectEmpty(const EthRptResults& r) {
    EXPECT_EQ(r.packet_count, 0);
    EXPECT_EQ(r.total_bytes, 0);
    EXPECT_TRUE(r.packet_rows.isEmpty());
    EXPECT_TRUE(r.expert_items.isEmpty());
    EXPECT_TRUE(r.transactions.isEmpty());
    EXPECT_TRUE(r.conversations.isEmpty());
    EXPECT_TRUE(r.protocol_hierarchy.isEmpty());
  }

  TempDir dir_;
  EthRptAnalysisJob job;
  std::vector<std::pair<int32_t, int32_t>> progress;
};

TEST_F(AnalysisRunTest, EmptyCaptureReportsZeroOfZero) {
  Run();
  EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  ExpectEmpty(job.results);
}

TEST_F(AnalysisRunTest, PacketsAreStableSortedByTime) {
  struct Case {
    std::vector<int64_t> times;  // of rows 1, 2, ...
    std::vector<int> rows;       // row order after the run
  };
  const Case cases[] = {
      {{5}, {1}},
      {{3, 3, 3}, {1, 2, 3}},
      {{5, 3, 3, 7}, {2, 3, 1, 4}},
      {{1, 2, 10, 4, 4, 11}, {1, 2, 4, 5, 3, 6}},
      // Compared unsigned: a negative count is a very late time.
      {{-1, 1}, {2, 1}},
  };
  for (const Case& c : cases) {
    job.packets.clear();
    for (size_t i = 0; i < c.times.size(); ++i) job.packets.push_back(Filler(int(i + 1), c.times[i]));
    Run();
    EXPECT_EQ(PacketRows(), c.rows);
    EXPECT_EQ(ResultRows(), c.rows);
    EXPECT_EQ(job.results.packet_count, int(c.times.size()));
    EXPECT_EQ(job.results.total_bytes, int64_t(c.times.size()) * 60);
  }
  EXPECT_EQ(job.results.first_time_ps, 1);
  EXPECT_EQ(job.results.last_time_ps, -1);
}

TEST_F(AnalysisRunTest, ProgressEveryFiveHundredPackets) {
  for (int i = 1; i <= 1001; ++i) job.packets.push_back(Filler(i, i));
  Run();
  EXPECT_EQ(progress,
            (std::vector<std::pair<int32_t, int32_t>>{{0, 1001}, {500, 1001}, {1000, 1001}, {1001, 1001}}));
  EXPECT_EQ(job.results.packet_rows.size(), 1001);
}

TEST_F(AnalysisRunTest, CancelInThePacketPassClearsEverything) {
  const QVector<EthernetReportPacket> rcp = RcpDiscovery();
  // An ARP request left unanswered: its warning comes from a finish step.
  const QByteArray arp = Be16(1) + Be16(0x0800) + Bytes({6, 4}) + Be16(1) + Bytes({2, 0, 0, 0, 0, 1}) +
                         Ipv4Address("10.0.0.1") + QByteArray(6, 0) + Ipv4Address("10.0.0.2");
  auto fill = [&] {
    job.packets.clear();
    for (const EthernetReportPacket& p : rcp) job.packets.push_back(p);
    job.packets.push_back(Packet(0x0806, arp, 7, 7000));
    for (int i = 8; i <= 1200; ++i) job.packets.push_back(Filler(i, i * 1000));
  };
  // Uncancelled, the RCP pass finds the endpoint and the request ends open.
  fill();
  Run();
  ASSERT_EQ(job.results.expert_items.size(), 2);
  EXPECT_EQ(job.results.expert_items[0].group, "RCP");
  EXPECT_EQ(job.results.expert_items[1].group, "ARP");

  fill();
  progress.clear();
  job.results.packet_count = 99;
  Run([&](int32_t done, int32_t) {
    if (done == 500) job.cancel = 1;
  });
  ExpectEmpty(job.results);
  EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{0, 1200}, {500, 1200}}));
}

TEST_F(AnalysisRunTest, CancelBeforeTheStartLeavesThePacketsAlone) {
  job.packets = {Filler(1, 9), Filler(2, 3)};
  job.cancel = 1;
  Run();
  EXPECT_EQ(PacketRows(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(progress.empty());
  ExpectEmpty(job.results);
}

TEST_F(AnalysisRunTest, CompletingFragmentIsCountedAndAnalysedAsItsDatagram) {
  // A DNS query in two IPv4 fragments.
  const QByteArray query = Be16(0x0042) + Be16(0x0100) + Be16(1) + Be16(0) + Be16(0) + Be16(0) +
                           Bytes({7, 'e', 'x', 'a', 'm', 'p', 'l', 'e', 3, 'c', 'o', 'm', 0}) + Be16(1) +
                           Be16(1);
  const QByteArray udp = UdpDatagram(40000, 53, query);
  job.packets = {
      Packet(0x0800, Ipv4Packet("10.0.0.1", "10.0.0.53", 17, 77, 0, true, udp.left(16)), 1),
      Packet(0x0800, Ipv4Packet("10.0.0.1", "10.0.0.53", 17, 77, 16, false, udp.mid(16)), 2),
  };
  Run();
  const EthRptResults& r = job.results;
  EXPECT_EQ(r.packet_count, 2);
  EXPECT_EQ(r.reassembled_datagrams, 1);
  ASSERT_EQ(r.transactions.size(), 1);
  EXPECT_EQ(r.transactions[0].detail, "example.com A (id 0x0042)");
  // The rebuilt datagram carries the row of its first fragment.
  EXPECT_EQ(r.transactions[0].req_row, 1);
  EXPECT_EQ(r.transactions[0].status, "No response");
  EXPECT_EQ(r.packet_rows[0].expert_level, 2);
  // The held fragment shows as a fragment; the completing one as DNS.
  EXPECT_NE(r.packet_rows[0].protocol, "DNS");
  EXPECT_EQ(r.packet_rows[1].protocol, "DNS");
  EXPECT_TRUE(r.packet_rows[1].info.endsWith(QLatin1String(" [reassembled from 2 fragments, first in #1]")))
      << r.packet_rows[1].info.toStdString();
  // Both fragments count on the IP layer, the datagram once above it.
  int64_t udp_frames = 0;
  for (auto it = r.protocol_hierarchy.cbegin(); it != r.protocol_hierarchy.cend(); ++it)
    if (it.key().endsWith(QLatin1String("udp"), Qt::CaseInsensitive)) udp_frames += it.value().packets;
  EXPECT_EQ(udp_frames, 1);
}

TEST_F(AnalysisRunTest, SomeIpOverUdpReachesTheAnalyzerAndSdExpiresAtTheLastTime) {
  const QByteArray request = SomeIpHeader(0x4711, 1, 8, 1, 1, 1, 1, 0x00);
  const QByteArray two = request + SomeIpHeader(0x4711, 2, 8, 1, 2, 1, 1, 0x01);
  // An SD Offer with TTL 1 s; the capture ends 2 s later.
  const QByteArray entry = Bytes({1, 0, 0, 0}) + Be16(0x0101) + Be16(1) + Bytes({1, 0, 0, 1}) + Be32(0);
  const QByteArray sd_payload = Bytes({0x40, 0, 0, 0}) + Be32(16) + entry + Be32(0);
  const QByteArray sd =
      SomeIpHeader(0xFFFF, 0x8100, uint32_t(8 + sd_payload.size()), 0, 1, 1, 1, 0x02) + sd_payload;
  const int64_t second = 1000000000000LL;
  job.packets = {
      Packet(0x0800, Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 1, 0, false, UdpDatagram(30501, 30490, two)), 1,
             second),
      Packet(0x0800,
             Ipv4Packet("10.0.0.1", "224.224.224.245", 17, 2, 0, false, UdpDatagram(30490, 30490, sd)), 2,
             second),
      Filler(3, 3 * second),
  };
  Run();
  const EthRptResults& r = job.results;
  EXPECT_EQ(r.someip_message_count, 3);
  EXPECT_EQ(r.someip_sd_message_count, 1);
  ASSERT_EQ(r.someip_method_stats.size(), 2);
  EXPECT_EQ(r.someip_method_stats[0].requests, 1);
  EXPECT_EQ(r.someip_method_stats[1].fire_and_forget, 1);
  ASSERT_EQ(r.sd_services.size(), 1);
  EXPECT_EQ(r.sd_services[0].status, "Expired (TTL ran out before the capture ended)");
  ASSERT_EQ(r.transactions.size(), 1);
  EXPECT_EQ(r.transactions[0].status, "No response");
}

}  // namespace
