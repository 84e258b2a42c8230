// TCP stream tracking: sequence bookkeeping of plain streams and SOME/IP
// messages cut from reordered, lossy and garbled streams.
#include "ethernet/analysis/TcpStreamTracker.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/tests/EthAnalysisFrames.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kSyn = 0x02, kRst = 0x04, kPsh = 0x08, kAck = 0x10;

QByteArray Message(uint16_t method, int body_size, char fill = 'm') {
  return ethtest::SomeIp(0x1234, method, QByteArray(body_size, fill));
}

class TcpStreamTrackerTest : public ::testing::Test {
 protected:
  // Feeds one segment from 10.0.0.1:40001 to 10.0.0.2:30501.
  QVector<QByteArray> Segment(uint32_t seq, const QByteArray& payload, uint8_t flags = kPsh | kAck) {
    ++row_;
    const EthernetReportPacket packet =
        ethtest::Packet(0x0800,
                        ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 6, uint16_t(row_), 0, false,
                                            ethtest::TcpHeader(40001, 30501, seq, flags) + payload),
                        row_);
    EthFrameInfo frame;
    frame.Decode(packet.dst, packet.src, packet.ethertype, packet.data);
    QVector<QByteArray> messages;
    tracker_.AddSegment(ethtest::Context(packet, frame, false), messages);
    return messages;
  }
  const EthTcpStream& Finish() {
    tracker_.Finish();
    EXPECT_EQ(results_.tcp_streams.size(), 1);
    return results_.tcp_streams[0];
  }
  int Warnings() const {
    int n = 0;
    for (const EthExpertItem& item : results_.expert_items) n += item.severity == QLatin1String("Warning");
    return n;
  }

  EthRptResults results_;
  TcpStreamTracker tracker_{&results_};
  int row_ = 0;
};

TEST_F(TcpStreamTrackerTest, SwappedSegmentsWaitAndComeOutWithTheExpectedOne) {
  const QByteArray m1 = Message(1, 10), m2 = Message(2, 20), m3 = Message(3, 30);
  EXPECT_EQ(Segment(1000, m1), QVector<QByteArray>{m1});
  EXPECT_TRUE(tracker_.IsSomeIpStream(QStringLiteral("10.0.0.1:40001"), QStringLiteral("10.0.0.2:30501")));
  EXPECT_TRUE(Segment(1000 + m1.size() + m2.size(), m3).isEmpty());
  EXPECT_EQ(Segment(1000 + m1.size(), m2), (QVector<QByteArray>{m2, m3}));
  const EthTcpStream& s = Finish();
  EXPECT_EQ(s.status, QStringLiteral("1 out-of-order segment(s)"));
  EXPECT_FALSE(s.problem);
  EXPECT_EQ(s.someip_messages, 3);
  EXPECT_EQ(s.segments, 3);
  EXPECT_EQ(s.label, QStringLiteral("SOME/IP"));
  EXPECT_EQ(s.key, QStringLiteral("10.0.0.1:40001 -> 10.0.0.2:30501"));
  EXPECT_TRUE(results_.expert_items.isEmpty());
}

TEST_F(TcpStreamTrackerTest, MessagesSplitAcrossSegmentsAndRetransmissionsOverlapping) {
  const QByteArray m1 = Message(1, 40), m2 = Message(2, 8);
  const QByteArray stream = m1 + m2;
  EXPECT_TRUE(Segment(1, stream.left(20)).isEmpty());
  EXPECT_TRUE(Segment(1, stream.left(20)).isEmpty());                   // exact repeat
  EXPECT_EQ(Segment(11, stream.mid(10, 50)), QVector<QByteArray>{m1});  // half old, half new
  EXPECT_EQ(Segment(61, stream.mid(60)), QVector<QByteArray>{m2});
  const EthTcpStream& s = Finish();
  EXPECT_EQ(s.retransmissions, 2);
  EXPECT_EQ(s.bytes_in_order, stream.size());
  EXPECT_EQ(s.status, QStringLiteral("2 retransmitted segment(s)"));
  EXPECT_FALSE(s.problem);
}

TEST_F(TcpStreamTrackerTest, AHoleThatNeverFillsIsGivenUpAtThe33rdSegment) {
  const QByteArray m1 = Message(1, 8);
  const QByteArray broken = Message(2, 184, '\0');  // 200 bytes, its middle lost
  uint32_t seq = 5000;
  Segment(seq, m1);
  seq += m1.size();
  Segment(seq, broken.left(50));
  seq += 150;  // 100 bytes never arrive
  Segment(seq, broken.mid(150));
  seq += 50;
  QVector<QByteArray> cut;
  for (int i = 0; i < 32; ++i) {
    const QByteArray m = Message(uint16_t(10 + i), 8);
    cut = Segment(seq, m);
    seq += m.size();
    if (i < 31) {
      EXPECT_TRUE(cut.isEmpty()) << "segment " << i + 2 << " after the hole";
    }
  }
  // The 33rd stored segment gives the hole up: the half message is
  // discarded and the stream finds the next header.
  ASSERT_EQ(cut.size(), 32);
  EXPECT_EQ(cut.first(), Message(10, 8));
  const EthTcpStream& s = Finish();
  EXPECT_EQ(s.lost_bytes, 100);
  EXPECT_EQ(s.out_of_order, 33);
  EXPECT_TRUE(s.problem);
  EXPECT_TRUE(s.status.startsWith(QStringLiteral("100 byte(s) lost in a gap that never filled")))
      << s.status.toStdString();
  ASSERT_EQ(results_.expert_items.size(), 1);
  EXPECT_EQ(results_.expert_items[0].severity, QStringLiteral("Warning"));
  EXPECT_EQ(results_.expert_items[0].summary,
            QStringLiteral("SOME/IP: 100 byte(s) lost in a gap that never filled"));
  EXPECT_EQ(results_.expert_items[0].row, 1);
}

TEST_F(TcpStreamTrackerTest, AnImplausibleHeaderLosesSyncUntilTheNextGoodOne) {
  const QByteArray m1 = Message(1, 8);
  QByteArray bad = Message(2, 8);
  bad[12] = 2;  // Protocol Version 2
  const QByteArray m3 = Message(3, 8);
  Segment(1, m1);
  EXPECT_TRUE(Segment(1 + m1.size(), bad).isEmpty());
  EXPECT_EQ(Segment(1 + m1.size() + bad.size(), QByteArray(5, 'g') + m3), QVector<QByteArray>{m3});
  const EthTcpStream& s = Finish();
  EXPECT_EQ(s.lost_sync_count, 1);
  EXPECT_EQ(s.status, QStringLiteral("lost sync 1 time(s) (no SOME/IP header where one was expected)"));
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(TcpStreamTrackerTest, AnUnfinishedMessageAtTheEndIsReported) {
  const QByteArray m1 = Message(1, 8), m2 = Message(2, 100);
  Segment(1, m1 + m2.left(30));
  const EthTcpStream& s = Finish();
  EXPECT_EQ(s.buffered_at_end, 30);
  EXPECT_EQ(s.status, QStringLiteral("last message incomplete (30 byte(s) buffered)"));
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(TcpStreamTrackerTest, OneResetIsAnInfoNotAWarning) {
  Segment(77, QByteArray(), kRst | kAck);
  const EthTcpStream& s = Finish();
  EXPECT_EQ(s.status, QStringLiteral("reset (RST) 1 time(s)"));
  EXPECT_TRUE(s.problem);
  EXPECT_EQ(s.rst_count, 1);
  ASSERT_EQ(results_.expert_items.size(), 1);
  EXPECT_EQ(results_.expert_items[0].severity, QStringLiteral("Info"));
  EXPECT_EQ(results_.expert_items[0].summary, QStringLiteral("Connection reset (RST) 1 time(s)"));
  EXPECT_EQ(results_.expert_items[0].row, s.last_row);
}

TEST_F(TcpStreamTrackerTest, PlainStreamBookkeeping) {
  const QByteArray data(32, 'd');  // never a SOME/IP header
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, int>> segments;  // seq, payload size
    uint8_t first_flags;
    int64_t in_order, lost;
    int retransmissions, out_of_order;
    const char* status;
  } cases[] = {
      {"wrap through 0", {{0xFFFFFFF0u, 32}, {16, 32}}, kAck, 64, 0, 0, 0, "OK"},
      {"SYN takes one number", {{99, 0}, {100, 32}}, kSyn, 32, 0, 0, 0, "OK"},
      {"same segment twice", {{1, 32}, {1, 32}}, kAck, 32, 0, 1, 0, "1 retransmitted segment(s)"},
      {"half-new retransmission", {{1, 32}, {17, 32}}, kAck, 48, 0, 1, 0, "1 retransmitted segment(s)"},
      {"forward jump",
       {{1, 32}, {33 + 1460, 32}},
       kAck,
       64,
       1460,
       0,
       1,
       "1460 byte(s) not seen in order (gaps); 1 out-of-order segment(s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EthRptResults results;
    TcpStreamTracker tracker(&results);
    int row = 0;
    for (const auto& segment : c.segments) {
      const uint8_t flags = row == 0 ? c.first_flags : kAck;
      const EthernetReportPacket packet =
          ethtest::Packet(0x0800,
                          ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 6, 1, 0, false,
                                              ethtest::TcpHeader(40001, 40002, segment.first, flags) +
                                                  data.left(segment.second)),
                          ++row);
      EthFrameInfo frame;
      frame.Decode(packet.dst, packet.src, packet.ethertype, packet.data);
      QVector<QByteArray> messages;
      EXPECT_FALSE(tracker.AddSegment(ethtest::Context(packet, frame, false), messages));
    }
    tracker.Finish();
    ASSERT_EQ(results.tcp_streams.size(), 1);
    const EthTcpStream& s = results.tcp_streams[0];
    EXPECT_EQ(s.bytes_in_order, c.in_order);
    EXPECT_EQ(s.lost_bytes, c.lost);
    EXPECT_EQ(s.retransmissions, c.retransmissions);
    EXPECT_EQ(s.out_of_order, c.out_of_order);
    EXPECT_EQ(s.status, QLatin1String(c.status));
    EXPECT_EQ(results.expert_items.size(), c.lost > 0 ? 1 : 0);
  }
}

TEST_F(TcpStreamTrackerTest, WrapThroughZeroKeepsSomeIpInOrder) {
  const QByteArray m = Message(1, 16);  // 32 bytes
  const QByteArray stream = m + m;
  Segment(0xFFFFFFF0u, stream.left(16));
  EXPECT_EQ(Segment(0, stream.mid(16, 16)), QVector<QByteArray>{m});
  EXPECT_EQ(Segment(16, stream.mid(32)), QVector<QByteArray>{m});
  const EthTcpStream& s = Finish();
  EXPECT_EQ(s.someip_messages, 2);
  EXPECT_EQ(s.status, QStringLiteral("OK"));
}

TEST_F(TcpStreamTrackerTest, TheFirstSegmentDecidesTheKindOfStream) {
  Segment(1, QByteArray(20, 'x'));
  EXPECT_FALSE(tracker_.IsSomeIpStream(QStringLiteral("10.0.0.1:40001"), QStringLiteral("10.0.0.2:30501")));
  EXPECT_TRUE(Segment(21, Message(1, 8)).isEmpty());
  const EthTcpStream& s = Finish();
  EXPECT_EQ(s.someip_messages, 0);
  EXPECT_EQ(s.label, QStringLiteral("SOME/IP"));  // filled by the later segment
}

}  // namespace
