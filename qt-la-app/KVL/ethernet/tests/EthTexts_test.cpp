#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/IpProtocolTexts.h"
#include "ethernet/dissect/SomeIpTexts.h"
#include "ethernet/tests/EthPcapFile.h"

#include "TempDir.h"

#include <QFile>

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TextCase {
  const char* what;
  std::function<QString()> text;
  const char* expected;
};

TEST(EthTexts, NamesAndFormatters) {
  const uint8_t printable[] = {0x41, 0x7F, 0x80, 0x20};
  const uint8_t ipv4[] = {192, 168, 0, 1};
  const uint8_t mac[] = {0x00, 0x1B, 0x21, 0x0A, 0x0B, 0x0C};
  auto v6 = [](std::initializer_list<uint16_t> groups) {
    uint8_t b[16];
    int i = 0;
    for (uint16_t g : groups) {
      b[i++] = uint8_t(g >> 8);
      b[i++] = uint8_t(g);
    }
    return Ipv6Text(b);
  };
  EthCvfHeader cvf;
  cvf.format_subtype = 0x1B;
  bool control = true;
  const TextCase cases[] = {
      {"EtherTypeText 0", [] { return EtherTypeText(0); }, "0000"},
      {"EtherTypeText 0x05DC", [] { return EtherTypeText(0x05DC); }, "05DC (Length)"},
      {"EtherTypeText 0x0600", [] { return EtherTypeText(0x0600); }, "0600"},
      {"EtherTypeText 0x0800", [] { return EtherTypeText(0x0800); }, "0800 (IPv4)"},
      {"EtherTypeText 0x1234", [] { return EtherTypeText(0x1234); }, "1234"},
      {"EtherTypeDescription 0x0600", [] { return EtherTypeDescription(0x0600); }, ""},
      {"EtherTypeDescription 46", [] { return EtherTypeDescription(46); },
       "IEEE 802.3 Length field (46 bytes of data follow, LLC header first)"},
      {"EtherTypeDescription 0xF1C1", [] { return EtherTypeDescription(0xF1C1); },
       "Redundancy tag (R-TAG, IEEE 802.1CB FRER)"},
      {"NamedEtherTypeText 0x88F7", [] { return NamedEtherTypeText(0x88F7); },
       "PTP (also used for PROFINET time synchronization)"},
      {"CutAtSpaceOrParen blanks", [] { return CutAtSpaceOrParen(QStringLiteral("  0800 (IPv4)")); }, "0800"},
      {"CutAtSpaceOrParen paren", [] { return CutAtSpaceOrParen(QStringLiteral("88F7(PTP)")); }, "88F7"},
      {"CutAtSpaceOrParen plain", [] { return CutAtSpaceOrParen(QStringLiteral("88F7")); }, "88F7"},
      {"CutAtSpaceOrParen empty", [] { return CutAtSpaceOrParen(QString()); }, ""},
      {"port TCP 53", [] { return WellKnownPortName(true, 53); }, "DNS"},
      {"port TCP 67", [] { return WellKnownPortName(true, 67); }, ""},
      {"port UDP 80", [] { return WellKnownPortName(false, 80); }, ""},
      {"port UDP 34980", [] { return WellKnownPortName(false, 34980); }, "EtherCAT"},
      {"SAP 0x43", [] { return LlcSapName(0x43); }, "Spanning Tree Protocol (STP/BPDU)"},
      {"SAP 0xAB", [] { return LlcSapName(0xAB); }, "SNAP"},
      {"SAP 0x44", [] { return LlcSapName(0x44); }, ""},
      {"DoIP 0x8001", [] { return DoipPayloadTypeName(0x8001); }, "Diagnostic Message"},
      {"DoIP 0x9000", [] { return DoipPayloadTypeName(0x9000); }, "Payload Type 0x9000"},
      {"DoIP 0x00ab", [] { return DoipPayloadTypeName(0x00AB); }, "Payload Type 0x00AB"},
      {"NAL 13", [] { return H264NalTypeName(13); }, "Type 13"},
      {"NAL 28", [] { return H264NalTypeName(28); }, "FU-A"},
      {"CVF subtype 0x1B", [&] { return CvfFormatSubtypeName(cvf); }, "Format Subtype 0x1B"},
      {"ARP 10", [] { return ArpOpcodeName(10); }, "ARP NAK"},
      {"ARP 5", [] { return ArpOpcodeName(5); }, ""},
      {"DHCP 8", [] { return DhcpMessageTypeName(8); }, "Inform"},
      {"RCP op 15", [] { return RcpWriteOpName(15); }, "Reconfigure (direction mask)"},
      {"PrintableText", [&] { return PrintableText(printable, 4); }, "A.. "},
      {"HexValueText min width", [] { return HexValueText(0x12345, 4); }, "0x12345"},
      {"HexValueText padded", [] { return HexValueText(0x1A, 4); }, "0x001A"},
      {"Ipv4Text", [&] { return Ipv4Text(ipv4); }, "192.168.0.1"},
      {"MacText", [&] { return MacText(mac); }, "00-1B-21-0A-0B-0C"},
      {"NormalizeHexId", [] { return NormalizeHexId(QStringLiteral("00:1b-21 0a")); }, "001B210A"},
      {"Ipv6 all zero",
       [&] {
         return v6({0, 0, 0, 0, 0, 0, 0, 0});
       },
       "::"},
      {"Ipv6 loopback",
       [&] {
         return v6({0, 0, 0, 0, 0, 0, 0, 1});
       },
       "::1"},
      {"Ipv6 first run wins",
       [&] {
         return v6({0x2001, 0xdb8, 0, 0, 1, 0, 0, 1});
       },
       "2001:db8::1:0:0:1"},
      {"Ipv6 trailing run",
       [&] {
         return v6({0xfe80, 0, 0, 0, 0, 0, 0, 0});
       },
       "fe80::"},
      {"Ipv6 single zero",
       [&] {
         return v6({1, 0, 2, 3, 4, 5, 6, 7});
       },
       "1:0:2:3:4:5:6:7"},
      {"IP protocol 255", [] { return IpProtocolName(255); }, "Protocol 0xFF"},
      {"IP protocol 0", [] { return IpProtocolName(0); }, "IPv6 Hop-by-Hop Option"},
      {"PortText TCP 80", [] { return PortText(true, 80); }, "80 (HTTP)"},
      {"PortText UDP 80", [] { return PortText(false, 80); }, "80"},
      {"AVTP 0xFD", [&] { return AvtpSubtypeName(0xFD, control); }, "Reserved/Vendor (0xFD)"},
      {"AVTP 0xFF", [&] { return AvtpSubtypeName(0xFF, control); }, "EF_CONTROL (Experimental)"},
      {"SOME/IP type 0x20", [] { return SomeIpMessageTypeName(0x20); }, "REQUEST (TP)"},
      {"SOME/IP type 0x60", [] { return SomeIpMessageTypeName(0x60); }, "REQUEST_ACK"},
      {"SOME/IP type 0x03", [] { return SomeIpMessageTypeName(0x03); }, ""},
      {"SOME/IP code 0x15", [] { return SomeIpReturnCodeName(0x15); }, "Reserved (generic SOME/IP error)"},
      {"SOME/IP code 0x5E", [] { return SomeIpReturnCodeName(0x5E); }, "Service/method-specific error"},
      {"SOME/IP code 0x5F", [] { return SomeIpReturnCodeName(0x5F); }, ""},
      {"SD entry 1 TTL 0", [] { return SomeIpSdEntryTypeName(1, 0); }, "StopOfferService"},
      {"SD entry 7 TTL 0", [] { return SomeIpSdEntryTypeName(7, 0); }, "SubscribeEventgroupNack"},
      {"SD entry 0x0a", [] { return SomeIpSdEntryTypeName(0x0A, 5); }, "Entry type 0x0A"},
      {"SD protocol 0x2f", [] { return SomeIpOptionProtocolText(0x2F); }, "protocol 0x2F"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.text().toStdString(), c.expected) << c.what;

  EthAafHeader aaf;
  for (uint8_t nsr : {0, 11, 15}) {
    aaf.nsr = nsr;
    EXPECT_EQ(AafSampleRate(aaf), 0u) << int(nsr);
  }
  aaf.nsr = 10;
  EXPECT_EQ(AafSampleRate(aaf), 24000u);
}

TEST(EthTexts, AvtpControlFlagFollowsTheSubtypeTable) {
  const struct {
    uint8_t subtype;
    bool control;
  } cases[] = {{0x82, true},  {0xFA, true},  {0xFE, true}, {0x05, false},
               {0xFF, false}, {0xFD, false}, {0x02, false}};
  for (const auto& c : cases) {
    bool control = !c.control;
    AvtpSubtypeName(c.subtype, control);
    EXPECT_EQ(control, c.control) << int(c.subtype);
  }
}

// Python's ipaddress module writes the same compressed form for addresses
// without an embedded IPv4 part.
TEST(EthTexts, Ipv6TextEqualsPythonsIpaddress) {
  QRandomGenerator rng(6);
  QByteArray input;
  QStringList ours;
  for (int i = 0; i < 10000; ++i) {
    uint8_t b[16];
    for (int g = 0; g < 8; ++g) {
      const uint16_t value = rng.bounded(3) == 0 ? uint16_t(rng.bounded(65536)) : 0;
      b[2 * g] = uint8_t(value >> 8);
      b[2 * g + 1] = uint8_t(value);
    }
    bool low96_zero = true;
    for (int k = 0; k < 10; ++k) low96_zero = low96_zero && b[k] == 0;
    if (low96_zero) b[0] = 0x20;  // no IPv4-mapped or -compatible forms
    input += QByteArray(reinterpret_cast<const char*>(b), 16).toHex() + '\n';
    ours << Ipv6Text(b);
  }
  TempDir dir;
  const QString path = dir.path() + QStringLiteral("/addresses.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(input);
  file.close();
  QByteArray out;
  QString error;
  ASSERT_TRUE(ethtest::RunProgram(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import ipaddress,sys\n"
                      "for line in open(sys.argv[1]):\n"
                      "    print(ipaddress.IPv6Address(bytes.fromhex(line.strip())).compressed)\n"),
       path},
      &out, &error))
      << error.toStdString();
  const QList<QByteArray> theirs = out.trimmed().split('\n');
  ASSERT_EQ(theirs.size(), ours.size());
  int differences = 0;
  for (int i = 0; i < ours.size(); ++i)
    if (ours[i] != QString::fromLatin1(theirs[i]) && ++differences <= 5)
      ADD_FAILURE() << ours[i].toStdString() << " vs " << theirs[i].toStdString();
}

}  // namespace
