// The packet list's rows: Protocol and Info columns, highlight classes, and
// the RCP endpoint pass that runs before them.
#include "ethernet/analysis/EthInfoTexts.h"
#include "ethernet/analysis/EthPacketRow.h"
#include "ethernet/analysis/EthProtocolClassification.h"
#include "ethernet/analysis/EthRcpEndpointPass.h"
#include "ethernet/analysis/EthRowProtocol.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/analysis/IpFragmentInfo.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/RcpEndpointRegistry.h"
#include "ethernet/tests/EthAnalysisFrames.h"
#include "ethernet/tests/EthPcapFile.h"
#include "ethernet/tests/RcpTestPackets.h"

#include "TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;

// Decodes a packet and fills its row as the analysis run does.
EthPacketRow RowOf(const EthernetReportPacket& packet, const QVector<SomeIpMessage>& someip = {},
                   bool someip_stream = false, int fragments = 0) {
  EthFrameInfo frame;
  frame.Decode(packet.dst, packet.src, packet.ethertype, packet.data);
  EthPacketRow row;
  row.FillBasics(packet, packet.data.size() + 14);
  const EthPacketContext context = ethtest::Context(packet, frame, false);
  context.FillRowTexts(EthProtocolStack(frame), someip, someip_stream, fragments, row);
  return row;
}

QByteArray Arp(uint16_t opcode, const char* sender, const char* target) {
  return Be16(1) + Be16(0x0800) + Bytes({6, 4}) + Be16(opcode) + Bytes({0x00, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f}) +
         ethtest::Ipv4Address(sender) + QByteArray(6, 0) + ethtest::Ipv4Address(target);
}

QByteArray Tcp(uint16_t src, uint16_t dst, uint8_t flags, const QByteArray& payload = {}) {
  return ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 6, 1, 0, false,
                             ethtest::TcpHeader(src, dst, 100, flags) + payload);
}

QByteArray Udp(uint16_t src, uint16_t dst, const QByteArray& payload) {
  return ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 17, 1, 0, false,
                             ethtest::UdpDatagram(src, dst, payload));
}

QByteArray Dhcp(bool with_type) {
  QByteArray b = Bytes({1, 1, 6, 0}) + Be32(0xCAFE0001) + QByteArray(228, 0) + Bytes({99, 130, 83, 99});
  if (with_type) b += Bytes({53, 1, 3});
  return b + Bytes({255});
}

TEST(EthRowTexts, InfoTexts) {
  using ethtest::Packet;
  const struct {
    const char* what;
    EthernetReportPacket packet;
    const char* info;
    int highlight;
  } cases[] = {
      {"ARP announcement", Packet(0x0806, Arp(1, "10.0.0.5", "10.0.0.5"), 1), "ARP Announcement for 10.0.0.5",
       2},
      {"ARP reply", Packet(0x0806, Arp(2, "10.0.0.1", "10.0.0.9"), 1), "10.0.0.1 is at 00:1b:2c:3d:4e:5f", 2},
      {"SYN to port 80", Packet(0x0800, Tcp(50000, 80, 0x02), 1),
       "50000 \u2192 80 [SYN] Seq=100 Ack=0 Win=65535 Len=0", 7},
      {"bare ACK on 8080", Packet(0x0800, Tcp(8080, 50000, 0x10), 1),
       "8080 \u2192 50000 [ACK] Seq=100 Ack=0 Win=65535 Len=0", 6},
      {"RST wins", Packet(0x0800, Tcp(1, 2, 0x14), 1), "1 \u2192 2 [RST, ACK] Seq=100 Ack=0 Win=65535 Len=0",
       8},
      {"DHCP 239 bytes", Packet(0x0800, Udp(68, 67, QByteArray(239, 0)), 1), "DHCP", 10},
      {"DHCP without option 53", Packet(0x0800, Udp(68, 67, Dhcp(false)), 1),
       "DHCP type 0 - Transaction ID 0xcafe0001", 10},
      {"DHCP request", Packet(0x0800, Udp(68, 67, Dhcp(true)), 1), "DHCP Request - Transaction ID 0xcafe0001",
       10},
      {"DNS no such name",
       Packet(0x0800,
              Udp(53, 40000,
                  Be16(0x1234) + Be16(0x8183) + Be16(1) + QByteArray(6, 0) +
                      Bytes({3, 'w', 'w', 'w', 0xC0, 20}) + Be16(1) + Be16(1)),
              1),
       "Standard query response 0x1234  www No such name", 10},
      {"DNS query with type",
       Packet(0x0800,
              Udp(40000, 53,
                  Be16(0x0042) + Be16(0x0100) + Be16(1) + QByteArray(6, 0) + Bytes({1, 'a', 0}) + Be16(28) +
                      Be16(1)),
              1),
       "Standard query 0x0042 AAAA a", 10},
      {"short echo request",
       Packet(0x0800, ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 1, 1, 0, false, Bytes({8, 0, 0, 0, 0, 1})),
              1),
       "Echo (ping) request", 3},
      {"echo with suffix",
       Packet(
           0x0800,
           ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 1, 1, 0, false, Bytes({0, 0, 0, 0, 0x12, 0x34, 0, 7})),
           1),
       "Echo (ping) reply id=0x1234, seq=7", 3},
      {"ICMP unreachable",
       Packet(0x0800, ethtest::Ipv4Packet("10.0.0.1", "10.0.0.2", 1, 1, 0, false, Bytes({3, 3, 0, 0})), 1),
       "Destination unreachable (code 3)", 4},
      {"UDP SIP status", Packet(0x0800, Udp(5060, 5060, "SIP/2.0 200 OK\r\nCall-ID: x\r\n\r\n"), 1),
       "Status: 200 OK", 10},
      {"UDP SIP request", Packet(0x0800, Udp(5060, 5060, "INVITE sip:b@x SIP/2.0\r\nCall-ID: x\r\n\r\n"), 1),
       "Request: INVITE sip:b@x SIP/2.0", 10},
      {"PTP", Packet(0x88F7, Bytes({0x0B, 0x02}) + QByteArray(40, 0), 1), "Announce Message", 0},
      {"LLC", Packet(40, Bytes({0x42, 0x42, 0x03}) + QByteArray(37, 0), 1),
       "DSAP Spanning Tree Protocol (STP/BPDU) SSAP 0x42", 0},
  };
  for (const auto& c : cases) {
    const EthPacketRow row = RowOf(c.packet);
    EXPECT_EQ(row.info.toStdString(), QString::fromUtf8(c.info).toStdString()) << c.what;
    EXPECT_EQ(row.highlight, c.highlight) << c.what;
  }
  // A payload the frame names but the data does not hold shows Len=0.
  EthernetReportPacket cut = ethtest::Packet(0x0800, Tcp(1, 2, 0x18, QByteArray(10, 'x')), 1);
  EthFrameInfo frame;
  frame.Decode(cut.dst, cut.src, cut.ethertype, cut.data);
  cut.data.chop(10);
  EthPacketRow row;
  row.FillBasics(cut, cut.data.size() + 14);
  ethtest::Context(cut, frame, false).FillRowTexts(EthProtocolStack(frame), {}, false, 0, row);
  EXPECT_TRUE(row.info.endsWith(QStringLiteral("Len=0"))) << row.info.toStdString();
}

TEST(EthRowTexts, SomeIpAndAvtpListsAreCappedAtEight) {
  SomeIpMessage sd;
  sd.is_sd = true;
  for (int i = 0; i < 10; ++i) {
    SomeIpSdEntry e;
    e.type = 1;
    e.ttl = 3;
    e.service_id = uint16_t(0x100 + i);
    sd.entries << e;
  }
  const QString text = SomeIpInfoText(sd);
  EXPECT_EQ(text.count(QStringLiteral("[Offer 0x01")), 8);
  EXPECT_TRUE(text.endsWith(QStringLiteral(" ... (10 entries)")));
  SomeIpMessage response;
  response.message_type = 0xA0;
  response.return_code = 2;
  response.has_tp = true;
  response.tp_offset = 32;
  response.tp_more = false;
  response.service_id = 0x42;
  response.method_id = 0x1;
  EXPECT_EQ(SomeIpInfoText(response),
            QStringLiteral(
                "RESPONSE 0x0042/0x0001 client 0x0000 session 0x0000 return code 0x02 [TP offset 32, last]"));

  QByteArray acf;
  for (int i = 0; i < 12; ++i) acf += Bytes({1 << 1, 1, 0, 0});
  const QByteArray ntscf = Bytes({0x82, 0x80, acf.size(), 1}) + QByteArray(8, 0) + acf;
  const EthPacketRow row = RowOf(ethtest::Packet(0x22F0, ntscf, 3));
  EXPECT_EQ(row.info.count(QStringLiteral("ACF CAN")), 8);
  EXPECT_TRUE(row.info.endsWith(QStringLiteral(", ... (12 messages)")));
  EXPECT_EQ(row.protocol, QStringLiteral("IEEE1722"));
}

TEST(EthRowTexts, ProtocolColumn) {
  using ethtest::Packet;
  const QByteArray tls_hello = Bytes({0x16, 3, 1, 0, 50, 1, 0, 0, 46, 3, 3}) + QByteArray(40, 0);
  const QByteArray tls_data = Bytes({0x17, 3, 3, 0, 5, 1, 2, 3, 4, 5});
  const QByteArray tls_bad = Bytes({0x17, 3, 5, 0, 5, 1, 2, 3, 4, 5});
  const struct {
    const char* what;
    EthernetReportPacket packet;
    const char* protocol;
  } cases[] = {
      {"UDP without payload", Packet(0x0800, Udp(40000, 53, {}), 1), "UDP"},
      {"HTTP first line", Packet(0x0800, Tcp(50000, 80, 0x18, "GET / HTTP/1.1\r\n\r\n"), 1), "HTTP"},
      {"port 80 without HTTP", Packet(0x0800, Tcp(50000, 80, 0x18, "hello\r\n"), 1), "TCP"},
      {"TLS client hello 3.1/3.3", Packet(0x0800, Tcp(50000, 443, 0x18, tls_hello), 1), "TLSv1.2"},
      {"TLS data 3.3", Packet(0x0800, Tcp(50000, 443, 0x18, tls_data), 1), "TLSv1.2"},
      {"TLS record 3.5", Packet(0x0800, Tcp(50000, 443, 0x18, tls_bad), 1), "TCP"},
      {"PN-DCP", Packet(0x8892, Be16(0xFEFE) + QByteArray(20, 0), 1), "PN-DCP"},
      {"PNIO-AL", Packet(0x8892, Be16(0xFE01) + QByteArray(20, 0), 1), "PNIO-AL"},
      {"PNIO", Packet(0x8892, Be16(0x8000) + QByteArray(20, 0), 1), "PNIO"},
      {"PN-PTCP", Packet(0x8892, Be16(0xFF40) + QByteArray(20, 0), 1), "PN-PTCP"},
      {"IGMPv1 query",
       Packet(
           0x0800,
           ethtest::Ipv4Packet("10.0.0.1", "224.0.0.1", 2, 1, 0, false, Bytes({0x11, 0, 0, 0, 0, 0, 0, 0})),
           1),
       "IGMPv1"},
      {"IGMPv2 query",
       Packet(
           0x0800,
           ethtest::Ipv4Packet("10.0.0.1", "224.0.0.1", 2, 1, 0, false, Bytes({0x11, 100, 0, 0, 0, 0, 0, 0})),
           1),
       "IGMPv2"},
      {"IGMPv3 query",
       Packet(0x0800,
              ethtest::Ipv4Packet("10.0.0.1", "224.0.0.1", 2, 1, 0, false,
                                  Bytes({0x11, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
              1),
       "IGMPv3"},
      {"PTP version", Packet(0x88F7, Bytes({0x0B, 0x12}) + QByteArray(40, 0), 1), "PTPv2"},
      {"EtherCAT", Packet(0x88A4, Bytes({0x00, 0x10}), 1), "ECAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(RowOf(c.packet).protocol.toStdString(), c.protocol) << c.what;

  EXPECT_EQ(TlsVersionName(3, 4), QStringLiteral("TLSv1.3"));
  EXPECT_TRUE(TlsVersionName(3, 5).isEmpty());
  EXPECT_TRUE(IsBroadcastMacText(QStringLiteral("FF:ff-FF:ff:FF:ff")));

  // Broadcast: UDP keeps its class 10, an unnamed EtherType gets 1.
  const QString broadcast = QStringLiteral("FF-FF-FF-FF-FF-FF");
  EXPECT_EQ(RowOf(Packet(0x0800, Udp(1, 2, "x"), 1, 0, ethtest::kMacA, broadcast)).highlight, 10);
  EXPECT_EQ(RowOf(Packet(0x1234, QByteArray(10, 0), 1, 0, ethtest::kMacA, broadcast)).highlight, 1);
}

TEST(EthRowTexts, FragmentsAndReassembledDatagrams) {
  IpFragmentInfo fragment;
  fragment.src_address = QStringLiteral("10.0.0.1");
  fragment.dst_address = QStringLiteral("10.0.0.2");
  fragment.protocol = 17;
  fragment.identification = 0x1A;
  fragment.offset = 1480;
  EthPacketRow row;
  row.FillBasics(ethtest::Packet(0x0800, QByteArray(30, 0), 17), 44);
  row.FillFragment(fragment);
  EXPECT_EQ(row.info, QStringLiteral("Fragmented IP protocol (proto=UDP 17, off=1480, ID=0x001a)"));
  EXPECT_EQ(row.protocol_path, QStringLiteral("eth:ipv4:fragment"));
  fragment.is_ipv6 = true;
  row.FillFragment(fragment);
  EXPECT_TRUE(row.info.endsWith(QStringLiteral("ID=0x0000001a)")));

  const EthPacketRow whole =
      RowOf(ethtest::Packet(0x0800, Udp(40000, 40001, QByteArray(3000, 'd')), 17), {}, false, 3);
  EXPECT_TRUE(whole.info.endsWith(QStringLiteral(" [reassembled from 3 fragments, first in #17]")))
      << whole.info.toStdString();
}

// tshark's Protocol column over generated ARP, DNS, DHCP, IGMP frames and
// hand-made TLS and PROFINET frames.
TEST(EthRowTexts, ProtocolColumnEqualsTsharks) {
  TempDir dir;
  const QString pcap = dir.path() + QStringLiteral("/rows.pcap");
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, 1500, 1142, false, &error, {QStringLiteral("--dissectors")}))
      << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));
  QStringList args = ethtest::TsharkBaseArgs(pcap);
  args << QStringLiteral("-T") << QStringLiteral("fields") << QStringLiteral("-e")
       << QStringLiteral("_ws.col.Protocol");
  QByteArray out;
  ASSERT_TRUE(ethtest::RunProgram(ethtest::Tshark(), args, &out, &error)) << error.toStdString();
  const QList<QByteArray> lines = out.split('\n');
  int compared = 0, mismatches = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const EthPacketRow row = RowOf(frames[i].packet);
    const bool wanted = row.protocol == QLatin1String("ARP") || row.protocol == QLatin1String("DNS") ||
                        row.protocol == QLatin1String("DHCP") ||
                        row.protocol.startsWith(QLatin1String("IGMP"));
    if (!wanted) continue;
    ++compared;
    const QString theirs = QString::fromLatin1(lines[int(i)]).trimmed();
    if (row.protocol != theirs && ++mismatches <= 5)
      ADD_FAILURE() << "frame " << i + 1 << ": ours " << row.protocol.toStdString() << ", tshark "
                    << theirs.toStdString();
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(compared, 300);
}

// TLS and PROFINET frames made here: their Protocol column equals tshark's.
TEST(EthRowTexts, TlsAndProfinetNamesEqualTsharks) {
  using ethtest::Packet;
  // A server hello: record and hello 3.3. (For a client hello with record
  // 3.1 tshark names the record layer's version until a server answers,
  // where the row names the hello's, TLSv1.2: the table test above.)
  const QByteArray hello = Bytes({3, 3}) + QByteArray(32, 7) + Bytes({0, 0x00, 0x2f, 0});
  const QByteArray tls_hello = Bytes({0x16, 3, 3, 0, hello.size() + 4, 2, 0, 0, hello.size()}) + hello;
  const QList<EthernetReportPacket> packets = {
      Packet(0x0800, Tcp(50000, 443, 0x18, tls_hello), 1),
      Packet(0x0800, Tcp(443, 50000, 0x18, Bytes({0x17, 3, 3, 0, 5, 1, 2, 3, 4, 5})), 2),
      Packet(0x8892, Be16(0xFEFE) + Bytes({5, 0}) + QByteArray(40, 0), 3),
      Packet(0x8892, Be16(0xFE01) + QByteArray(42, 0), 4),
      Packet(0x8892, Be16(0x8000) + QByteArray(42, 0), 5),
      Packet(0x8892, Be16(0xFF40) + QByteArray(42, 0), 6),
  };
  QList<QByteArray> frames;
  for (const EthernetReportPacket& p : packets)
    frames << QByteArray(6, char(0x02)) + QByteArray(6, char(0x04)) + Be16(p.ethertype) + p.data;
  TempDir dir;
  const QString pcap = dir.path() + QStringLiteral("/names.pcap");
  ASSERT_TRUE(ethtest::WritePcap(pcap, frames));
  QStringList args = ethtest::TsharkBaseArgs(pcap);
  args << QStringLiteral("-T") << QStringLiteral("fields") << QStringLiteral("-e")
       << QStringLiteral("_ws.col.Protocol");
  QByteArray out;
  QString error;
  ASSERT_TRUE(ethtest::RunProgram(ethtest::Tshark(), args, &out, &error)) << error.toStdString();
  const QList<QByteArray> lines = out.split('\n');
  for (int i = 0; i < packets.size(); ++i)
    EXPECT_EQ(RowOf(packets[i]).protocol.toStdString(), lines.value(i).trimmed().toStdString())
        << "frame " << i + 1;
}

class RcpPassTest : public ::testing::Test {
 protected:
  void SetUp() override { RcpEndpointRegistry::Instance().SetFolder(dir_.path()); }
  void TearDown() override { RcpEndpointRegistry::Instance().SetFolder(QString()); }
  TempDir dir_;
};

TEST_F(RcpPassTest, EndpointsBecomeInfoItemsAndFileEntries) {
  EthRptResults none;
  EthRcpEndpointPass(EthernetReportPacketList{ethtest::Packet(0x0800, QByteArray(40, 0), 1)}, none);
  EthRcpEndpointPass(ethtest::Ep0Session(false), none);
  EXPECT_TRUE(none.expert_items.isEmpty());
  const QString file = dir_.path() + QStringLiteral("/RcpEndpoints.json");
  EXPECT_FALSE(QFileInfo::exists(file)) << "nothing found: the file is not touched";

  EthRptResults results;
  EthRcpEndpointPass(ethtest::Ep0Session(true), results);
  ASSERT_EQ(results.expert_items.size(), 1);
  const EthExpertItem& item = results.expert_items[0];
  EXPECT_EQ(item.group, QStringLiteral("RCP"));
  EXPECT_EQ(item.severity, QStringLiteral("Info"));
  EXPECT_EQ(item.summary,
            QStringLiteral(
                "RC server 00-04-A3-11-22-33 (vendor 0x1234 device 0x0001): bus 1 is GPIO (EP1, ep_type 2), "
                "read from its EP0 registers -- added to ") +
                file);
  EXPECT_EQ(item.row, 6);
  EXPECT_EQ(item.time_ps, 6000000);
  EXPECT_TRUE(QFileInfo::exists(file));

  EthRptResults again;
  EthRcpEndpointPass(ethtest::Ep0Session(true), again);
  ASSERT_EQ(again.expert_items.size(), 1);
  EXPECT_TRUE(
      again.expert_items[0].summary.endsWith(QStringLiteral(" -- already set in RcpEndpoints.json (kept)")));
}

TEST_F(RcpPassTest, CancelLeavesRowTimesAsTheyWere) {
  std::atomic<int32_t> cancel{1};
  QHash<int32_t, int64_t> times{{99, 7}};
  EXPECT_TRUE(ScanRcpEndpoints(ethtest::Ep0Session(true), &cancel, &times).isEmpty());
  EXPECT_EQ(times.value(99), 7);
  cancel = 0;
  EXPECT_EQ(ScanRcpEndpoints(ethtest::Ep0Session(true), &cancel, &times).size(), 1);
  EXPECT_EQ(times.size(), 6);
  EXPECT_FALSE(times.contains(99));
}

TEST_F(RcpPassTest, AnUnwritableFileIsNamedInEveryItem) {
  RcpEndpointRegistry::Instance().SetFolder(QString());  // no configured folder: nothing may be written
  EthRptResults results;
  EthRcpEndpointPass(ethtest::Ep0Session(true), results);
  ASSERT_EQ(results.expert_items.size(), 1);
  EXPECT_TRUE(results.expert_items[0].summary.endsWith(QStringLiteral(" could not be written")));
}

}  // namespace
