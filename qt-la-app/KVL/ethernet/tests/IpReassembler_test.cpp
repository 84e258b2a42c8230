// IP datagram reassembly: completion, the status texts of incomplete and
// conflicting datagrams, the size limit and the rebuilt packet.
#include "ethernet/analysis/IpReassembler.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/tests/EthAnalysisFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ethtest::Be16;
using ethtest::Packet;

// One fragment of datagram `id` from 10.0.0.1 to 10.0.0.2.
EthernetReportPacket Fragment(int32_t row, uint32_t offset, bool more, const QByteArray& payload,
                              uint16_t id = 77, uint8_t protocol = 17) {
  return Packet(0x0800, ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", protocol, id, offset, more, payload),
                row);
}

class IpReassemblerTest : public ::testing::Test {
 protected:
  // Feeds the packets and returns each AddPacket result.
  std::vector<int> Feed(const std::vector<EthernetReportPacket>& packets) {
    std::vector<int> out;
    for (const EthernetReportPacket& p : packets) {
      IpFragmentInfo info;
      out.push_back(reassembler_.AddPacket(p, rebuilt_, info));
    }
    return out;
  }
  const EthIpDatagram& Only() {
    EXPECT_EQ(results_.ip_datagrams.size(), 1);
    return results_.ip_datagrams.last();
  }

  EthRptResults results_;
  IpReassembler reassembler_{&results_};
  EthernetReportPacket rebuilt_;
};

TEST_F(IpReassemblerTest, NonFragmentsPassUntouched) {
  // Don't Fragment, offset 0, More Fragments clear.
  QByteArray df = ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 1, 0, false, "abc");
  df[6] = char(0x40);
  QByteArray hop_by_hop = ethtest::Ipv6Fragment(17, 5, 8, false, QByteArray(16, 'a'));
  hop_by_hop[6] = 0;  // Next Header: Hop-by-Hop, so no Fragment header right after
  QByteArray short_ihl = ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 1, 8, true, "abc");
  short_ihl[0] = char(0x44);
  const struct {
    const char* name;
    EthernetReportPacket packet;
  } cases[] = {
      {"don't fragment", Packet(0x0800, df, 1)},
      {"IPv6 behind Hop-by-Hop", Packet(0x86DD, hop_by_hop, 2)},
      {"IHL below 5", Packet(0x0800, short_ihl, 3)},
      {"truncated header", Packet(0x0800, df.left(19), 4)},
      {"ARP", Packet(0x0806, QByteArray(28, 0), 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Feed({c.packet}), std::vector<int>{0});
    EXPECT_EQ(rebuilt_.data, c.packet.data);
  }
  reassembler_.Finish();
  EXPECT_TRUE(results_.ip_datagrams.isEmpty());
}

TEST_F(IpReassemblerTest, LastPieceFirstCompletesWithItsRowAndTheSecondsTime) {
  const QByteArray head(16, 'h'), tail("tail");
  EthernetReportPacket last = Fragment(4, 16, false, tail);
  last.time_ps = 100;
  EthernetReportPacket first = Fragment(9, 0, true, head);
  first.time_ps = 250;
  first.dst = QStringLiteral("dst-mac");
  EXPECT_EQ(Feed({last, first}), (std::vector<int>{1, 2}));
  EXPECT_EQ(rebuilt_.row, 4);
  EXPECT_EQ(rebuilt_.time_ps, 250);
  EXPECT_EQ(rebuilt_.dst, QStringLiteral("dst-mac"));
  EXPECT_EQ(rebuilt_.ethertype, 0x0800);
  // The header of the first piece, total length set, flags and checksum cleared.
  QByteArray header = ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 77, 0, false, head + tail).left(20);
  EXPECT_EQ(rebuilt_.data.toHex().toStdString(), (header + head + tail).toHex().toStdString());
  const EthIpDatagram& d = Only();
  EXPECT_EQ(d.status, QStringLiteral("Complete"));
  EXPECT_FALSE(d.problem);
  EXPECT_EQ(d.fragment_count, 2);
  EXPECT_EQ(d.first_row, 4);
  EXPECT_EQ(d.last_row, 9);
  EXPECT_EQ(d.expected_length, 20);
  EXPECT_EQ(d.assembled_bytes, 20);
  EXPECT_EQ(d.label, QStringLiteral("10.0.0.1 -> 10.0.0.2"));
  EXPECT_EQ(results_.reassembled_datagrams, 1);
  EXPECT_TRUE(results_.expert_items.isEmpty());
}

TEST_F(IpReassemblerTest, StatusTextsOfDuplicatesOverlapsAndGaps) {
  const QByteArray a(16, 'a'), b(16, 'b'), c(8, 'c');
  const struct {
    const char* name;
    std::vector<EthernetReportPacket> packets;
    const char* status;
    bool warning;
  } cases[] = {
      {"exact repeat",
       {Fragment(1, 0, true, a), Fragment(2, 0, true, a), Fragment(3, 16, false, c)},
       "Complete [1 duplicate fragment(s)]",
       false},
      {"overlap at another offset, same bytes",
       {Fragment(1, 0, true, a), Fragment(2, 8, false, a)},
       "Complete [fragments overlap with different data]",
       true},
      {"same offset, other bytes",
       {Fragment(1, 16, true, a), Fragment(2, 16, true, b), Fragment(3, 32, false, c),
        Fragment(4, 0, true, a)},
       "Complete [fragments overlap with different data]",
       true},
      {"missing middle",
       {Fragment(1, 0, true, QByteArray(1480, 'x')), Fragment(2, 2960, false, QByteArray(1480, 'z'))},
       "Incomplete: missing bytes 1480-2959",
       true},
      {"five gaps",
       {Fragment(1, 0, true, c), Fragment(2, 16, true, c), Fragment(3, 32, true, c), Fragment(4, 48, true, c),
        Fragment(5, 64, true, c), Fragment(6, 80, false, c)},
       "Incomplete: missing bytes 8-15, 24-31, 40-47, ... (5 gaps)",
       true},
      {"no last fragment",
       {Fragment(1, 0, true, a)},
       "Incomplete: last fragment (MF = 0) not received",
       true},
      {"no first fragment",
       {Fragment(1, 16, false, a)},
       "Incomplete: missing bytes 0-15; first fragment (offset 0) not received",
       true},
      {"only middles",
       {Fragment(1, 16, true, a)},
       "Incomplete: missing bytes 0-15; last fragment (MF = 0) not received; first fragment (offset 0) not "
       "received",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EthRptResults results;
    IpReassembler reassembler(&results);
    for (const EthernetReportPacket& p : c.packets) {
      EthernetReportPacket out;
      IpFragmentInfo info;
      reassembler.AddPacket(p, out, info);
    }
    reassembler.Finish();
    ASSERT_EQ(results.ip_datagrams.size(), 1);
    EXPECT_EQ(results.ip_datagrams[0].status, QLatin1String(c.status));
    EXPECT_EQ(results.ip_datagrams[0].problem, c.warning);
    ASSERT_EQ(results.expert_items.size(), c.warning ? 1 : 0);
    if (c.warning) {
      const EthExpertItem& item = results.expert_items[0];
      EXPECT_EQ(item.group, QStringLiteral("IP Fragment"));
      EXPECT_EQ(item.severity, QStringLiteral("Warning"));
      EXPECT_EQ(item.subject, QStringLiteral("10.0.0.1 -> 10.0.0.2"));
      EXPECT_EQ(item.summary, QStringLiteral("IPv4 datagram ident 77: ") + QLatin1String(c.status));
      EXPECT_EQ(item.row, 1);
    }
  }
}

TEST_F(IpReassemblerTest, OverlapsKeepTheLowerOffsetsBytes) {
  EXPECT_EQ(Feed({Fragment(1, 8, false, QByteArray(16, 'b')), Fragment(2, 0, true, QByteArray(16, 'a'))}),
            (std::vector<int>{1, 2}));
  EXPECT_EQ(rebuilt_.data.mid(20), QByteArray(16, 'a') + QByteArray(8, 'b'));
  EXPECT_EQ(Only().assembled_bytes, 24);
}

TEST_F(IpReassemblerTest, MissingMiddleIsHeldUntilTheEnd) {
  EXPECT_EQ(
      Feed({Fragment(1, 0, true, QByteArray(1480, 'x')), Fragment(2, 2960, false, QByteArray(1480, 'z'))}),
      (std::vector<int>{1, 1}));
  EXPECT_TRUE(results_.ip_datagrams.isEmpty());
  reassembler_.Finish();
  EXPECT_EQ(Only().expected_length, 4440);
  EXPECT_EQ(Only().assembled_bytes, 2960);
  EXPECT_EQ(results_.reassembled_datagrams, 0);
}

TEST_F(IpReassemblerTest, TheSizeLimitEndsAt262144) {
  // The last piece reaches from offset 65528 to the limit (or one past);
  // its Total Length cannot say so, so the captured bytes count.
  for (const int extra : {0, 1}) {
    SCOPED_TRACE(extra);
    EthRptResults results;
    IpReassembler reassembler(&results);
    EthernetReportPacket last = Fragment(1, 65528, false, QByteArray(262144 - 65528 + extra, 'z'));
    last.data[2] = last.data[3] = 0;
    EthernetReportPacket out;
    IpFragmentInfo info;
    reassembler.AddPacket(last, out, info);
    const int result = reassembler.AddPacket(Fragment(2, 0, true, QByteArray(65528, 'a')), out, info);
    reassembler.Finish();
    ASSERT_EQ(results.ip_datagrams.size(), 1);
    if (extra == 0) {
      EXPECT_EQ(result, 2);
      EXPECT_EQ(results.ip_datagrams[0].status, QStringLiteral("Complete"));
      EXPECT_EQ(results.ip_datagrams[0].expected_length, 262144);
      EXPECT_EQ(out.data.size(), 20 + 262144);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(
          results.ip_datagrams[0].status,
          QStringLiteral(
              "Incomplete: last fragment (MF = 0) not received [fragments overlap with different data]"));
      EXPECT_EQ(results.ip_datagrams[0].fragment_count, 2);
    }
  }
}

TEST_F(IpReassemblerTest, AReusedIdentificationClosesTheOpenDatagram) {
  EXPECT_EQ(Feed({Fragment(1, 0, true, QByteArray(8, 'a')), Fragment(2, 0, true, QByteArray(8, 'b')),
                  Fragment(3, 8, false, QByteArray(8, 'c'))}),
            (std::vector<int>{1, 1, 2}));
  ASSERT_EQ(results_.ip_datagrams.size(), 2);
  EXPECT_EQ(results_.ip_datagrams[0].status,
            QStringLiteral("Incomplete: last fragment (MF = 0) not received"));
  EXPECT_EQ(results_.ip_datagrams[0].first_row, 1);
  EXPECT_EQ(results_.ip_datagrams[1].status, QStringLiteral("Complete"));
  EXPECT_EQ(results_.ip_datagrams[1].first_row, 2);
  EXPECT_EQ(rebuilt_.data.mid(20), QByteArray("bbbbbbbbcccccccc"));
  EXPECT_EQ(results_.expert_items.size(), 1);
}

TEST_F(IpReassemblerTest, TaggedAndIpv6FragmentsAreRebuiltWithoutATag) {
  const QByteArray tag = Be16(0x2005) + Be16(0x0800);
  EthernetReportPacket first = Fragment(1, 0, true, QByteArray(8, 'a'));
  first.ethertype = 0x8100;
  first.data.prepend(tag);
  EthernetReportPacket second = Fragment(2, 8, false, QByteArray(4, 'b'));
  second.ethertype = 0x88A8;
  second.data.prepend(tag);
  EXPECT_EQ(Feed({first, second}), (std::vector<int>{1, 2}));
  EXPECT_EQ(rebuilt_.ethertype, 0x0800);
  EXPECT_EQ(rebuilt_.data.size(), 20 + 12);
  EXPECT_EQ(uint8_t(rebuilt_.data[0]), 0x45);

  const QByteArray payload1(16, 'x'), payload2(5, 'y');
  EXPECT_EQ(Feed({Packet(0x86DD, ethtest::Ipv6Fragment(17, 0xABCDEF01, 0, true, payload1), 3),
                  Packet(0x86DD, ethtest::Ipv6Fragment(17, 0xABCDEF01, 16, false, payload2), 4)}),
            (std::vector<int>{1, 2}));
  EXPECT_EQ(rebuilt_.ethertype, 0x86DD);
  EXPECT_EQ(rebuilt_.data.size(), 40 + 21);
  EXPECT_EQ(rebuilt_.data.mid(4, 2), Be16(21));
  EXPECT_EQ(uint8_t(rebuilt_.data[6]), 17);
  EXPECT_EQ(rebuilt_.data.mid(40), payload1 + payload2);
  EXPECT_EQ(results_.ip_datagrams.last().name, QStringLiteral("IPv6"));
  EXPECT_EQ(results_.ip_datagrams.last().identification, 0xABCDEF01u);
  EXPECT_EQ(results_.ip_datagrams.last().label, QStringLiteral("fe80::1 -> fe80::2"));
}

TEST_F(IpReassemblerTest, ParsedFragmentFields) {
  IpFragmentInfo info;
  ASSERT_TRUE(ParseIpFragment(Fragment(1, 1480, true, QByteArray(8, 'p'), 0x1234, 6), info));
  EXPECT_FALSE(info.is_ipv6);
  EXPECT_EQ(info.src_address, QStringLiteral("10.0.0.1"));
  EXPECT_EQ(info.dst_address, QStringLiteral("10.0.0.2"));
  EXPECT_EQ(info.protocol, 6);
  EXPECT_EQ(info.identification, 0x1234u);
  EXPECT_EQ(info.offset, 1480u);
  EXPECT_TRUE(info.more_fragments);
  EXPECT_EQ(info.header.size(), 20);
  // Ethernet padding after the Total Length is not payload.
  EthernetReportPacket padded = Fragment(1, 8, false, QByteArray(6, 'p'));
  padded.data += QByteArray(20, '\0');
  ASSERT_TRUE(ParseIpFragment(padded, info));
  EXPECT_EQ(info.payload, QByteArray(6, 'p'));
}

}  // namespace
