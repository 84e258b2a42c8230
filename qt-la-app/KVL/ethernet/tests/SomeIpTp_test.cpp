// SOME/IP-TP reassembly in the capture analysis: completion in any order,
// gaps, missing last segments, repeats before and after completion,
// overlapping data, a new message under the same key, and size limits.
#include "ethernet/tests/SomeIpAnalysisFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ethtest;

class TpTest : public SomeIpAnalysisTest {
 protected:
  // The TP warnings; the pairing adds its own for the requests.
  QVector<EthExpertItem> TpItems() const {
    QVector<EthExpertItem> out;
    for (const EthExpertItem& item : results.expert_items)
      if (item.group == QLatin1String("SOME/IP-TP")) out << item;
    return out;
  }
};

QByteArray Fill(int size, char seed) {
  QByteArray out(size, 0);
  for (int i = 0; i < size; ++i) out[i] = char(seed + i * 7);
  return out;
}

const QByteArray kWhole = Fill(2884, 1);

SomeIpMessage Piece(uint32_t offset, int size, bool more) {
  return Tp(offset, more, kWhole.mid(int(offset), size));
}

TEST_F(TpTest, CompleteInAnyOrderAndOnlyOffsetZeroIsPaired) {
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}};
  const Hop reply = Reverse(Hop{});
  for (const std::vector<int>& order : orders) {
    results.Clear();
    analyzer = SomeIpAnalyzer(&results);
    for (int k : order) Send(Hop{}, Piece(uint32_t(1392 * k), k == 2 ? 100 : 1392, k != 2));
    Send(reply, Msg(0x4711, 1, 0x80));
    analyzer.Finish(uint64_t(LastTime()));
    ASSERT_EQ(results.someip_tp_messages.size(), 1);
    const SomeIpTpMessage& m = results.someip_tp_messages[0];
    EXPECT_EQ(m.status, "Complete");
    EXPECT_TRUE(m.complete);
    EXPECT_FALSE(m.problem);
    EXPECT_EQ(m.total_length, 2884);
    EXPECT_EQ(m.received_bytes, 2884);
    EXPECT_EQ(m.payload, kWhole);
    EXPECT_EQ(m.segments, 3);
    EXPECT_EQ(m.endpoints, "10.0.0.1:30501 -> 10.0.0.2:30502");
    EXPECT_EQ(m.message_type, 0x20);
    ASSERT_EQ(results.transactions.size(), 1);
    EXPECT_EQ(results.transactions[0].status, "OK");
    EXPECT_EQ(results.someip_method_stats[0].requests, 1);
    EXPECT_TRUE(results.expert_items.isEmpty());
  }
}

TEST_F(TpTest, IncompleteMessages) {
  struct Case {
    std::vector<std::pair<uint32_t, bool>> segments;  // offset, More Segments
    const char* status;
    int64_t total;
    int payload;  // bytes from offset 0 up to the first gap
  };
  const Case cases[] = {
      {{{0, true}, {2784, false}}, "Incomplete: missing bytes 1392-2783", 2884, 1392},
      {{{0, true}, {1392, true}}, "Incomplete: last segment (More Segments = 0) not received", -1, 2784},
      {{{1392, true}, {2784, false}}, "Incomplete: missing bytes 0-1391", 2884, 0},
  };
  for (const Case& c : cases) {
    results.Clear();
    analyzer = SomeIpAnalyzer(&results);
    for (const auto& [offset, more] : c.segments) Send(Hop{}, Piece(offset, more ? 1392 : 100, more));
    analyzer.Finish(uint64_t(LastTime()));
    ASSERT_EQ(results.someip_tp_messages.size(), 1);
    const SomeIpTpMessage& m = results.someip_tp_messages[0];
    EXPECT_TRUE(m.problem);
    EXPECT_EQ(m.total_length, c.total);
    EXPECT_EQ(m.status, c.status);
    EXPECT_EQ(m.payload, kWhole.left(c.payload));
    const QVector<EthExpertItem> items = TpItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].severity, "Warning");
    EXPECT_EQ(items[0].subject, "10.0.0.1:30501 -> 10.0.0.2:30502");
    EXPECT_EQ(items[0].summary, QStringLiteral("0x4711 / 0x0001: ") + m.status);
    EXPECT_EQ(items[0].row, m.first_row);
  }
}

TEST_F(TpTest, RepeatedSegments) {
  // An equal repeat while open: a duplicate, still paired (offset 0).
  Send(Hop{}, Piece(0, 1392, true));
  Send(Hop{}, Piece(0, 1392, true));
  Send(Hop{}, Piece(1392, 1392, true));
  Send(Hop{}, Piece(2784, 100, false));
  ASSERT_EQ(results.someip_tp_messages.size(), 1);
  EXPECT_EQ(results.someip_tp_messages[0].status, "Complete [1 duplicate segment(s)]");
  EXPECT_FALSE(results.someip_tp_messages[0].problem);
  EXPECT_EQ(results.someip_tp_messages[0].duplicates, 1);
  // After completion: counted on the complete record, never paired again.
  Send(Hop{}, Piece(0, 1392, true));
  Send(Hop{}, Piece(2784, 100, false));
  const SomeIpTpMessage& m = results.someip_tp_messages[0];
  EXPECT_EQ(m.status, "Complete [3 duplicate segment(s)]");
  EXPECT_EQ(m.segments, 6);
  EXPECT_FALSE(m.problem);
  EXPECT_EQ(results.transactions.size(), 2);  // the first request ended by the repeat
  EXPECT_EQ(results.transactions[0].status, "No response (Request ID reused by a later request)");
  analyzer.Finish(uint64_t(LastTime()));
  EXPECT_EQ(results.someip_tp_messages.size(), 1);
}

TEST_F(TpTest, OtherBytesAtAStoredOffsetOverlap) {
  Send(Hop{}, Piece(0, 1392, true));
  Send(Hop{}, Tp(1392, true, Fill(1392, 99)));
  Send(Hop{}, Piece(1392, 1392, true));
  Send(Hop{}, Piece(2784, 100, false));
  ASSERT_EQ(results.someip_tp_messages.size(), 1);
  EXPECT_EQ(results.someip_tp_messages[0].status, "Complete [segments overlap with different data]");
  EXPECT_TRUE(results.someip_tp_messages[0].problem);
}

TEST_F(TpTest, OtherBytesAfterCompletionOverlapEvenWithEqualHashes) {
  for (bool colliding : {false, true}) {
    results.Clear();
    analyzer = SomeIpAnalyzer(&results);
    if (colliding) analyzer.segment_hash = [](const QByteArray&) { return 42; };
    Send(Hop{}, Piece(0, 1392, true));
    Send(Hop{}, Piece(1392, 1392, true));
    Send(Hop{}, Piece(2784, 100, false));
    ASSERT_EQ(results.someip_tp_messages.size(), 1);
    Send(Hop{}, Tp(1392, true, Fill(1392, 99)));
    // An equal repeat is still a harmless duplicate under the colliding hash.
    Send(Hop{}, Piece(2784, 100, false));
    analyzer.Finish(uint64_t(LastTime()));
    ASSERT_EQ(results.someip_tp_messages.size(), 1) << colliding;
    const SomeIpTpMessage& m = results.someip_tp_messages[0];
    EXPECT_EQ(m.status, "Complete [segments overlap with different data] [1 duplicate segment(s)]")
        << colliding;
    EXPECT_TRUE(m.problem);
    EXPECT_EQ(m.segments, 5);
    EXPECT_EQ(m.duplicates, 1);
    EXPECT_EQ(TpItems().size(), 1) << colliding;
  }
}

TEST_F(TpTest, NewFirstSegmentWithOtherBytesStartsANewMessage) {
  Send(Hop{}, Piece(0, 1392, true));
  Send(Hop{}, Piece(1392, 1392, true));
  Send(Hop{}, Tp(0, true, Fill(1392, 50)));
  Send(Hop{}, Tp(1392, false, Fill(8, 60)));
  ASSERT_EQ(results.someip_tp_messages.size(), 2);
  EXPECT_EQ(results.someip_tp_messages[0].status,
            "Incomplete: last segment (More Segments = 0) not received");
  EXPECT_EQ(results.someip_tp_messages[0].segments, 2);
  EXPECT_EQ(results.someip_tp_messages[1].status, "Complete");
  EXPECT_EQ(results.someip_tp_messages[1].first_row, 3);
  EXPECT_EQ(results.someip_tp_messages[1].payload, Fill(1392, 50) + Fill(8, 60));
  // After completion a new offset-0 message under the same key starts again.
  Send(Hop{}, Tp(0, false, Fill(16, 70)));
  analyzer.Finish(uint64_t(LastTime()));
  ASSERT_EQ(results.someip_tp_messages.size(), 3);
  EXPECT_EQ(results.someip_tp_messages[2].payload, Fill(16, 70));
  // Both messages and the one now replaced reached the pairing.
  EXPECT_EQ(results.transactions.size(), 3);
}

TEST_F(TpTest, ShortEmptyAndOversizedSegments) {
  SomeIpMessage short_segment = Piece(0, 1392, true);
  short_segment.length += 10;  // says 10 more bytes than it carries
  Send(Hop{}, short_segment);
  SomeIpMessage empty = Tp(1392, true, QByteArray());
  Send(Hop{}, empty);
  Send(Hop{}, Piece(1392, 1392, true));
  Send(Hop{}, Piece(2784, 100, false));
  ASSERT_EQ(results.someip_tp_messages.size(), 1);
  EXPECT_EQ(results.someip_tp_messages[0].status, "Complete [a segment is shorter than its Length says]");
  EXPECT_TRUE(results.someip_tp_messages[0].problem);
  EXPECT_EQ(results.someip_tp_messages[0].segments, 4);

  // Past 16 MiB: the earlier segments stay, the message is marked.
  SomeIpMessage far = Tp(0x1000000 - 8, false, Fill(16, 3), 0x00, 2);
  Send(Hop{}, Tp(0, true, Fill(32, 1), 0x00, 2));
  Send(Hop{}, far);
  analyzer.Finish(uint64_t(LastTime()));
  ASSERT_EQ(results.someip_tp_messages.size(), 2);
  EXPECT_EQ(
      results.someip_tp_messages[1].status,
      "Incomplete: last segment (More Segments = 0) not received [segments overlap with different data]");
  EXPECT_EQ(results.someip_tp_messages[1].received_bytes, 32);
}

TEST_F(TpTest, ListIsSortedByFirstTime) {
  Send(Hop{}, Tp(0, true, Fill(16, 1), 0x00, 1), 1000);
  Send(Hop{}, Tp(0, false, Fill(16, 2), 0x00, 2), 2000);  // completes first
  analyzer.Finish(3000);
  ASSERT_EQ(results.someip_tp_messages.size(), 2);
  EXPECT_EQ(results.someip_tp_messages[0].session_id, 1);
  EXPECT_EQ(results.someip_tp_messages[1].session_id, 2);
}

}  // namespace
