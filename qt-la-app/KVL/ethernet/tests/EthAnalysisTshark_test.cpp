// The capture analysis against tshark on generated captures: which frame
// completes each fragmented datagram, the SOME/IP messages cut from TCP
// streams, and the traffic totals of every conversation.
#include "ethernet/tests/EthAnalysisFrames.h"
#include "ethernet/tests/EthPcapFile.h"

#include "TempDir.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

class EthAnalysisTsharkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tshark_ = ethtest::Tshark();
    ASSERT_FALSE(tshark_.isEmpty()) << "tshark is needed as the reference (scripts/setup.sh installs it)";
  }

  std::vector<ethtest::PcapFrame> Generate(const char* kind, int count, int seed) {
    const QString pcap = Pcap();
    QString error;
    EXPECT_TRUE(ethtest::GeneratePcap(pcap, count, seed, false, &error, {QLatin1String(kind)}))
        << error.toStdString();
    std::vector<ethtest::PcapFrame> frames;
    EXPECT_TRUE(ethtest::ReadPcap(pcap, frames));
    return frames;
  }

  QList<QByteArray> Tshark(const QStringList& args) {
    QByteArray out;
    QString error;
    EXPECT_TRUE(ethtest::RunProgram(
        tshark_, QStringList{QStringLiteral("-r"), Pcap(), QStringLiteral("-n")} + args, &out, &error))
        << error.toStdString();
    return out.split('\n');
  }

  QString Pcap() const { return dir_.file(QStringLiteral("capture.pcap")); }

  QString tshark_;
  TempDir dir_;
};

TEST_F(EthAnalysisTsharkTest, DatagramsCompleteInTheFrameTsharkReassemblesThemIn) {
  const std::vector<ethtest::PcapFrame> frames = Generate("--fragments", 400, 151);
  ASSERT_GT(frames.size(), 1000u);

  // Ours: each held fragment waits for the frame that completes its datagram.
  EthRptResults results;
  IpReassembler reassembler(&results);
  std::map<QString, std::vector<int>> waiting;  // datagram -> rows of its fragments
  std::vector<int> completed_in(frames.size() + 1, 0);
  for (const ethtest::PcapFrame& frame : frames) {
    EthernetReportPacket out;
    IpFragmentInfo info;
    const int result = reassembler.AddPacket(frame.packet, out, info);
    ASSERT_NE(result, 0) << "frame " << frame.packet.row;
    const QString key =
        QStringLiteral("%1 %2 %3").arg(info.src_address, info.dst_address).arg(info.identification);
    if (result == 1) {
      waiting[key].push_back(frame.packet.row);
      continue;
    }
    for (const int row : waiting[key]) completed_in[size_t(row)] = frame.packet.row;
    waiting.erase(key);
  }
  reassembler.Finish();
  // Fragments of datagrams that never complete: tshark 4.0 in two passes
  // now and then names a later datagram's last frame for them, so they
  // are left out of the comparison (they complete nowhere here).
  std::set<int> never_completed;
  for (const auto& entry : waiting) never_completed.insert(entry.second.begin(), entry.second.end());
  EXPECT_GT(never_completed.size(), 10u);
  EXPECT_GT(results.reassembled_datagrams, 300);
  EXPECT_LT(results.reassembled_datagrams, results.ip_datagrams.size());

  const QList<QByteArray> lines =
      Tshark({QStringLiteral("-2"), QStringLiteral("-o"), QStringLiteral("ip.defragment:TRUE"),
              QStringLiteral("-o"), QStringLiteral("ipv6.defragment:TRUE"), QStringLiteral("-T"),
              QStringLiteral("fields"), QStringLiteral("-e"), QStringLiteral("ip.reassembled_in"),
              QStringLiteral("-e"), QStringLiteral("ipv6.reassembled.in")});
  ASSERT_GE(lines.size(), int(frames.size()));
  int mismatches = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const QList<QByteArray> columns = lines[int(i)].split('\t');
    ASSERT_EQ(columns.size(), 2);
    const int theirs = (columns[0] + columns[1]).toInt();
    if (never_completed.count(int(i) + 1)) continue;
    if (theirs != completed_in[i + 1] && ++mismatches <= 10)
      ADD_FAILURE() << "frame " << i + 1 << ": tshark " << theirs << ", ours " << completed_in[i + 1];
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(EthAnalysisTsharkTest, SomeIpMessagesCutFromTcpStreamsAreTsharks) {
  const std::vector<ethtest::PcapFrame> frames = Generate("--someip-tcp", 600, 152);
  ASSERT_GT(frames.size(), 300u);

  ethtest::AnalysisDriver run;
  std::vector<QStringList> ours;
  int total = 0;
  for (const ethtest::PcapFrame& frame : frames) {
    QVector<QByteArray> messages;
    run.Add(frame.packet, &messages);
    QStringList texts;
    for (const QByteArray& m : messages) {
      SomeIpMessage message;
      int consumed = 0;
      ASSERT_TRUE(ParseSomeIpMessage(reinterpret_cast<const uint8_t*>(m.constData()), m.size(), false,
                                     message, consumed));
      texts << QStringLiteral("0x%1/%2/0x%3")
                   .arg(message.service_id, 4, 16, QLatin1Char('0'))
                   .arg(message.length)
                   .arg(message.session_id, 4, 16, QLatin1Char('0'));
    }
    total += texts.size();
    ours.push_back(texts);
  }
  run.Finish();
  EXPECT_EQ(total, 600);
  ASSERT_EQ(run.results.tcp_streams.size(), 4);
  for (const EthTcpStream& s : run.results.tcp_streams) {
    EXPECT_EQ(s.lost_bytes, 0) << s.key.toStdString();
    EXPECT_EQ(s.buffered_at_end, 0) << s.key.toStdString();
  }

  const QList<QByteArray> lines =
      Tshark({QStringLiteral("-d"), QStringLiteral("tcp.port==30501,someip"), QStringLiteral("-o"),
              QStringLiteral("tcp.desegment_tcp_streams:TRUE"), QStringLiteral("-o"),
              QStringLiteral("tcp.reassemble_out_of_order:TRUE"), QStringLiteral("-T"),
              QStringLiteral("fields"), QStringLiteral("-E"), QStringLiteral("occurrence=a"),
              QStringLiteral("-E"), QStringLiteral("aggregator=,"), QStringLiteral("-e"),
              QStringLiteral("someip.serviceid"), QStringLiteral("-e"), QStringLiteral("someip.length"),
              QStringLiteral("-e"), QStringLiteral("someip.sessionid")});
  ASSERT_GE(lines.size(), int(frames.size()));
  int mismatches = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const QList<QByteArray> columns = lines[int(i)].split('\t');
    ASSERT_EQ(columns.size(), 3);
    QStringList theirs;
    if (!columns[0].isEmpty()) {
      const QList<QByteArray> services = columns[0].split(','), lengths = columns[1].split(','),
                              sessions = columns[2].split(',');
      for (int k = 0; k < services.size(); ++k)
        theirs << QString::fromLatin1(services[k] + '/' + lengths.value(k) + '/' + sessions.value(k));
    }
    if (theirs != ours[i] && ++mismatches <= 10)
      ADD_FAILURE() << "frame " << i + 1 << ": tshark " << theirs.join(' ').toStdString() << ", ours "
                    << ours[i].join(' ').toStdString();
  }
  EXPECT_EQ(mismatches, 0);
}

// "A <-> B  frames bytes  frames bytes ..." with "<-" first.
struct Totals {
  int packets = 0;
  int64_t bytes = 0;
  bool operator==(const Totals& o) const { return packets == o.packets && bytes == o.bytes; }
};
using DirectedTotals = std::map<std::pair<QString, QString>, Totals>;

QString Normal(QString address) {
  address.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  return address.replace(QLatin1Char('-'), QLatin1Char(':')).toLower();
}

TEST_F(EthAnalysisTsharkTest, ConversationTotalsAreTsharks) {
  const std::vector<ethtest::PcapFrame> frames = Generate("--conversations", 600, 154);
  ethtest::AnalysisDriver run;
  for (const ethtest::PcapFrame& frame : frames) run.Add(frame.packet);
  run.Finish();

  const struct {
    const char* ours;
    const char* theirs;
  } layers[] = {{"Ethernet", "eth"}, {"IPv4", "ip"}, {"IPv6", "ipv6"}, {"TCP", "tcp"}, {"UDP", "udp"}};
  static const QRegularExpression row(
      QStringLiteral("^(\\S+)\\s+<->\\s+(\\S+)\\s+(\\d+)\\s+(\\d+) bytes\\s+(\\d+)\\s+(\\d+) bytes"));
  for (const auto& layer : layers) {
    SCOPED_TRACE(layer.ours);
    DirectedTotals ours, theirs;
    for (const EthConversation& c : run.results.conversations) {
      if (c.type != QLatin1String(layer.ours)) continue;
      ours[{Normal(c.address_a), Normal(c.address_b)}] = {c.packets_a_to_b, c.bytes_a_to_b};
      ours[{Normal(c.address_b), Normal(c.address_a)}] = {c.packets_b_to_a, c.bytes_b_to_a};
    }
    const QList<QByteArray> lines = Tshark(
        {QStringLiteral("-q"), QStringLiteral("-z"), QStringLiteral("conv,") + QLatin1String(layer.theirs)});
    int rows = 0;
    for (const QByteArray& line : lines) {
      const QString text = QString::fromLatin1(line);
      if (!text.contains(QStringLiteral("<->"))) continue;
      const QRegularExpressionMatch m = row.match(text);
      ASSERT_TRUE(m.hasMatch()) << "unreadable tshark row: " << text.toStdString();
      const QString a = Normal(m.captured(1)), b = Normal(m.captured(2));
      theirs[{b, a}] = {m.captured(3).toInt(), m.captured(4).toLongLong()};
      theirs[{a, b}] = {m.captured(5).toInt(), m.captured(6).toLongLong()};
      ++rows;
    }
    EXPECT_GT(rows, 2);
    EXPECT_EQ(ours.size(), theirs.size());
    for (const auto& entry : theirs) {
      const auto found = ours.find(entry.first);
      ASSERT_NE(found, ours.end()) << entry.first.first.toStdString() << " -> "
                                   << entry.first.second.toStdString();
      EXPECT_EQ(found->second.packets, entry.second.packets)
          << entry.first.first.toStdString() << " -> " << entry.first.second.toStdString();
      EXPECT_EQ(found->second.bytes, entry.second.bytes)
          << entry.first.first.toStdString() << " -> " << entry.first.second.toStdString();
    }
  }
}

}  // namespace
