// AVTP streams: grouping by stream and the 8-bit sequence checks with their
// expert items.
#include "ethernet/analysis/AvtpStreamChecker.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/tests/EthAnalysisFrames.h"
#include "ethernet/tests/EthPcapFile.h"

#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct AvtpFrame {
  int sequence = 0;
  QString dst = QStringLiteral("91-e0-f0-00-fe-01");
  bool sv = true;
  bool control = false;
  uint64_t stream_id = 0x0011223344550001ull;
};

// Feeds frames of the given sequence numbers through one checker.
class AvtpFeeder {
 public:
  explicit AvtpFeeder(EthRptResults* results) : checker_(results) {}
  void Add(const AvtpFrame& f) {
    EthFrameInfo frame;
    frame.dst = f.dst;
    frame.has_avtp = true;
    frame.avtp.subtype_name = f.control ? QStringLiteral("NTSCF") : QStringLiteral("AAF");
    frame.avtp.sv = f.sv;
    frame.avtp.is_control = f.control;
    frame.avtp.sequence = uint8_t(f.sequence);
    frame.avtp.stream_id = f.stream_id;
    frame.has_aaf = !f.control;
    frame.aaf.format = 2;
    frame.aaf.channels_per_frame = 8;
    frame.aaf.bit_depth = 24;
    frame.aaf.nsr = 5;
    EthernetReportPacket packet = ethtest::Packet(0x22F0, QByteArray(100, 0), ++row_);
    EthPacketContext context = ethtest::Context(packet, frame, false);
    checker_.AddFrame(context);
  }
  void Sequence(const std::vector<int>& numbers) {
    for (const int n : numbers) Add({n});
  }
  void Finish() { checker_.Finish(); }

 private:
  AvtpStreamChecker checker_;
  int row_ = 0;
};

TEST(AvtpStreamChecker, SequenceNumbersTableOfCases) {
  const struct {
    const char* name;
    std::vector<int> sequence;
    int lost, repeated, reordered;
    const char* first_problem;
  } cases[] = {
      {"first frame is never a problem", {200}, 0, 0, 0, nullptr},
      {"255 wraps to 0", {254, 255, 0, 1}, 0, 0, 0, nullptr},
      {"repeat", {10, 10}, 0, 1, 0, "sequence number 10 repeated"},
      {"two missing", {10, 13}, 2, 0, 0, "2 packet(s) missing (sequence 10 -> 13)"},
      {"127 ahead is loss", {10, 137}, 126, 0, 0, "126 packet(s) missing (sequence 10 -> 137)"},
      {"128 ahead is going back", {10, 138}, 0, 0, 1, "sequence number went back 10 -> 138 (reordered)"},
      {"one back, then compared with it",
       {10, 9, 10},
       0,
       0,
       1,
       "sequence number went back 10 -> 9 (reordered)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EthRptResults results;
    AvtpFeeder feeder(&results);
    feeder.Sequence(c.sequence);
    feeder.Finish();
    ASSERT_EQ(results.avtp_streams.size(), 1);
    const EthAvtpStream& s = results.avtp_streams[0];
    EXPECT_EQ(s.lost_packets, c.lost);
    EXPECT_EQ(s.repeated_packets, c.repeated);
    EXPECT_EQ(s.reordered_packets, c.reordered);
    EXPECT_EQ(s.packets, int(c.sequence.size()));
    EXPECT_EQ(s.bytes, 114 * int(c.sequence.size()));
    EXPECT_EQ(s.last_sequence, c.sequence.back());
    EXPECT_EQ(s.problem, c.first_problem != nullptr);
    ASSERT_EQ(results.expert_items.isEmpty(), c.first_problem == nullptr);
    if (c.first_problem) {
      const EthExpertItem& item = results.expert_items[0];
      EXPECT_EQ(item.summary, QLatin1String(c.first_problem));
      EXPECT_EQ(item.group, QStringLiteral("AVTP"));
      EXPECT_EQ(item.severity, QStringLiteral("Warning"));
      EXPECT_EQ(item.subject, QStringLiteral("Stream 0011223344550001"));
      EXPECT_EQ(item.row, 2);
    }
  }
}

TEST(AvtpStreamChecker, TwentyProblemsAreListedAndTheRestSummedUp) {
  for (const int problems : {20, 25}) {
    SCOPED_TRACE(problems);
    EthRptResults results;
    AvtpFeeder feeder(&results);
    std::vector<int> sequence{0};
    for (int i = 0; i < problems; ++i) sequence.push_back(sequence.back() + (i % 2 ? 0 : 3));
    feeder.Sequence(sequence);
    feeder.Finish();
    const EthAvtpStream& s = results.avtp_streams[0];
    EXPECT_EQ(s.problem_count, problems);
    ASSERT_EQ(results.expert_items.size(), problems == 20 ? 20 : 21);
    if (problems == 25) {
      const EthExpertItem& last = results.expert_items.last();
      EXPECT_EQ(last.summary, QStringLiteral("5 more sequence problem(s) not listed one by one: 26 lost, 12 "
                                             "repeated, 0 reordered in total"));
      EXPECT_EQ(last.row, s.last_row);
      EXPECT_EQ(results.expert_items[19].row, 21);
    }
  }
}

TEST(AvtpStreamChecker, StreamsWithoutIdsSplitByDestinationAndControlFramesAreOnlyCounted) {
  EthRptResults results;
  AvtpFeeder feeder(&results);
  feeder.Add({1, QStringLiteral("91-e0-f0-00-00-01"), false});
  feeder.Add({5, QStringLiteral("91-e0-f0-00-00-02"), false});
  feeder.Add({2, QStringLiteral("91-e0-f0-00-00-01"), false});
  feeder.Add({9, QStringLiteral("91-e0-f0-00-00-03"), true, true});
  feeder.Add({9, QStringLiteral("91-e0-f0-00-00-03"), true, true});
  feeder.Finish();
  ASSERT_EQ(results.avtp_streams.size(), 3);
  EXPECT_EQ(results.avtp_streams[0].key, QStringLiteral("AAF to 91-e0-f0-00-00-01"));
  EXPECT_EQ(results.avtp_streams[0].packets, 2);
  EXPECT_EQ(results.avtp_streams[0].format, QStringLiteral("AAF format 2, 8 ch, 24 bit, rate code 5"));
  EXPECT_EQ(results.avtp_streams[0].destination, QStringLiteral("91-e0-f0-00-00-01"));
  EXPECT_EQ(results.avtp_streams[1].key, QStringLiteral("AAF to 91-e0-f0-00-00-02"));
  EXPECT_EQ(results.avtp_streams[2].key, QStringLiteral("NTSCF to 91-e0-f0-00-00-03"));
  EXPECT_EQ(results.avtp_streams[2].packets, 2);
  EXPECT_EQ(results.avtp_streams[2].last_sequence, -1);
  EXPECT_TRUE(results.expert_items.isEmpty());
}

// Talkers of a generated capture, decoded from their bytes, against what
// their own sequence numbers say (the generator's truth file).
TEST(AvtpStreamChecker, GeneratedTalkersMatchTheirSequenceNumbers) {
  TempDir dir;
  const QString pcap = dir.file(QStringLiteral("avtp.pcap"));
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, 4000, 1722, false, &error, {QStringLiteral("--avtp-sequences")}))
      << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));

  EthRptResults results;
  AvtpStreamChecker checker(&results);
  for (const ethtest::PcapFrame& f : frames) {
    EthFrameInfo frame;
    frame.Decode(f.packet.dst, f.packet.src, f.packet.ethertype, f.packet.data);
    ASSERT_TRUE(frame.has_avtp) << "frame " << f.packet.row;
    checker.AddFrame(ethtest::Context(f.packet, frame, false));
  }
  checker.Finish();

  QFile truth(pcap + QStringLiteral(".truth"));
  ASSERT_TRUE(truth.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = truth.readAll().trimmed().split('\n');
  ASSERT_EQ(lines.size(), results.avtp_streams.size());
  int listed = 0;
  for (const QByteArray& line : lines) {
    const QList<QByteArray> f = line.split(' ');
    ASSERT_EQ(f.size(), 6) << line.toStdString();
    const EthAvtpStream* stream = nullptr;
    for (const EthAvtpStream& s : results.avtp_streams) {
      const bool match = f[0] == "id" ? s.key == QLatin1String(f[1])
                                      : s.key.endsWith(QStringLiteral(" to ") + QLatin1String(f[1]));
      if (match) stream = &s;
    }
    ASSERT_TRUE(stream) << line.toStdString();
    SCOPED_TRACE(stream->key.toStdString());
    EXPECT_EQ(stream->packets, f[2].toInt());
    EXPECT_EQ(stream->lost_packets, f[3].toInt());
    EXPECT_EQ(stream->repeated_packets, f[4].toInt());
    EXPECT_EQ(stream->reordered_packets, f[5].toInt());
    EXPECT_GT(stream->problem_count, 20);
    listed += 21;  // twenty one by one and the summary
  }
  EXPECT_EQ(results.expert_items.size(), listed);
}

}  // namespace
