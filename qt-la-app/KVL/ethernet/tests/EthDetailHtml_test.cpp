// The frame detail table, byte for byte, for a set of layer mixes. The
// goldens sit in golden/detail/; QRX_UPDATE_GOLDEN=1 rewrites them after an
// intended change (review the diff).
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/SomeIpCatalogue.h"
#include "ethernet/tests/EthTestBytes.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;

struct HtmlCase {
  const char* name;
  uint16_t type;
  QByteArray data;
};

QByteArray Tcp(uint16_t src, uint16_t dst, uint16_t flags) {
  return Be16(src) + Be16(dst) + Be32(1000) + Be32(2000) + Bytes({0x50 | (flags >> 8), flags & 0xFF}) +
         Be16(512) + Be32(0);
}

std::vector<HtmlCase> Cases() {
  const QByteArray udp_dhcp_payload = [] {
    QByteArray b = Bytes({1, 1, 6, 0}) + Be32(7) + Be16(0) + Be16(0) + QByteArray(16, 0) +
                   Bytes({0, 1, 2, 3, 4, 5}) + QByteArray(10, 0) + QByteArray(192, 0) +
                   Bytes({99, 130, 83, 99}) + Bytes({53, 1, 1, 12, 3, '<', 'a', '>', 255});
    return b;
  }();
  const QByteArray two_someip = ethtest::SomeIp(0x1234, 0x0001, Bytes({1, 2})) +
                                ethtest::SomeIpHeader(0x0042, 0x8001, 8, 1, 2, 1, 1, 0x20, 0x60) +
                                Bytes({9, 9, 9, 9, 9});
  const QByteArray sd_body = Bytes({0xC0, 0, 0, 0}) + Be32(16) + Bytes({0x01, 0, 0, 0x10}) + Be16(0x1234) +
                             Be16(1) + Bytes({1, 0, 0, 3}) + Be32(0) + Be32(12) + Be16(9) +
                             Bytes({0x04, 0, 192, 168, 0, 1, 0, 0x11}) + Be16(30501);
  const QByteArray sd =
      ethtest::SomeIpHeader(0xFFFF, 0x8100, uint32_t(8 + sd_body.size()), 0, 1, 1, 1, 0x02, 0) + sd_body;
  const QByteArray cvf_h264 = Bytes({0x03, 0x81, 7, 1}) + Be32(0x01020304) + Be32(0x05060708) + Be32(99) +
                              Bytes({2, 1, 0, 0}) + Be16(6) + Bytes({0x10, 0}) + Be32(0xABCDEF01) +
                              Bytes({0x7C, 0x85});
  return {
      {"ethernet_only", 0x9000, QByteArray(10, 0)},
      {"ethertype_zero", 0, QByteArray(10, 0)},
      {"length_46_padded", 46, Bytes({0x42, 0x42, 0x03}) + QByteArray(57, 0)},
      {"length_46_short", 46, Bytes({0x42, 0x42, 0x03}) + QByteArray(37, 0)},
      {"llc_supervisory", 20, Bytes({0xAB, 0x43, 0x01, 0x00}) + QByteArray(16, 0)},
      {"llc_information", 20, Bytes({0xF0, 0xF0, 0x00, 0xFF}) + QByteArray(16, 0)},
      {"snap_ipv4", 46, Bytes({0xAA, 0xAA, 0x03, 0, 0, 0, 0x08, 0x00}) + QByteArray(38, 0)},
      {"vlan_arp", 0x8100,
       Bytes({0x30, 0x0A, 0x08, 0x06}) + Be16(1) + Be16(0x0800) + Bytes({6, 4}) + Be16(2) +
           Bytes({0, 1, 2, 3, 4, 5, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 10, 0, 0, 2})},
      {"avtp_ntscf", 0x22F0, Bytes({0x82, 0x00, 0, 0}) + QByteArray(20, 0)},
      {"avtp_adp", 0x22F0, Bytes({0xFA, 0x00, 0, 0}) + QByteArray(20, 0)},
      {"avtp_aaf_user_rate", 0x22F0,
       Bytes({0x02, 0x81, 5, 0}) + Be32(0x11223344) + Be32(0x55667788) + Be32(1) +
           Bytes({2, 0xF0, 0x02, 16}) + Be16(4) + Bytes({0, 0}) + Bytes({1, 2, 3, 4})},
      {"avtp_cvf_h264_fu", 0x22F0, cvf_h264},
      {"tcp_syn_ack", 0x0800, ethtest::Ipv4Header(6, 40) + Tcp(80, 50000, 0x012)},
      {"tcp_no_flags_ipv6", 0x86DD,
       Be32(0x6012345A) + Be16(20) + Bytes({6, 64}) + QByteArray(15, 0) + Bytes({1}) + Be16(0xfe80) +
           QByteArray(13, 0) + Bytes({2}) + Tcp(443, 50001, 0)},
      {"udp_dhcp_escaped", 0x0800,
       ethtest::Ipv4Header(17, 28 + udp_dhcp_payload.size()) +
           ethtest::UdpHeader(68, 67, udp_dhcp_payload.size()) + udp_dhcp_payload},
      {"someip_two_and_trailing", 0x0800,
       ethtest::Ipv4Header(17, 28 + two_someip.size()) + ethtest::UdpHeader(40000, 30490, two_someip.size()) +
           two_someip},
      {"someip_sd", 0x0800,
       ethtest::Ipv4Header(17, 28 + sd.size()) + ethtest::UdpHeader(30490, 30490, sd.size()) + sd},
      {"doip", 0x0800,
       ethtest::Ipv4Header(6, 40 + 12) + Tcp(13400, 50002, 0x018) + Bytes({2, 0xFD}) + Be16(0x8001) +
           Be32(4) + Bytes({0x0E, 0x00, 0x10, 0x01})},
  };
}

class EthDetailHtml : public ::testing::Test {
 protected:
  void SetUp() override {
    // A catalogue with a name that must come out escaped.
    const QString folder = dir_.path();
    QFile file(folder + QStringLiteral("/SomeIpServices.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"({"services":[{"id":"0x1234","name":"<b>Door</b>","category":"Body & Co","methods":[{"id":1,"name":"Lock"}]}]})");
    file.close();
    SomeIpCatalogue::Instance().SetFolder(folder);
  }
  void TearDown() override { SomeIpCatalogue::Instance().SetFolder(QString()); }
  TempDir dir_;
};

TEST_F(EthDetailHtml, LayerMixesMatchTheirGoldens) {
  const QString golden_dir = QStringLiteral(QRX_ETH_TEST_SCRIPTS "/../golden/detail");
  const bool update = qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN");
  if (update) QDir().mkpath(golden_dir);
  for (const HtmlCase& c : Cases()) {
    EthFrameInfo f;
    f.Decode(QStringLiteral("02-00-00-00-00-01"), QStringLiteral("02-00-00-00-00-02"), c.type, c.data);
    QString html;
    EXPECT_EQ(f.DetailHtml(html), html);
    QFile file(golden_dir + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".html"));
    if (update) {
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // One row a line keeps the goldens' diffs readable; the
      // comparison joins them again.
      file.write(html.replace(QStringLiteral("</tr>"), QStringLiteral("</tr>\n")).toUtf8());
      continue;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    const QString golden = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\n'));
    EXPECT_EQ(html.toStdString(), golden.toStdString()) << c.name;
  }
}

TEST_F(EthDetailHtml, SectionsWithoutColourAndEscapedTexts) {
  EthFrameInfo f;
  f.Decode(QStringLiteral("a"), QStringLiteral("b"), 0x9000, QByteArray());
  EthDetailSection section;
  section.title = QStringLiteral("X<Y");
  section.AddLine(QStringLiteral("a&b"), QStringLiteral("1 < 2 \"q\""));
  f.details.push_back(section);
  QString html;
  f.DetailHtml(html);
  EXPECT_TRUE(
      html.endsWith(QStringLiteral("<tr><td colspan='2' style='background:#EEEEEE;'><b>X&lt;Y</b></td></tr>"
                                   "<tr><td>a&amp;b</td><td>1 &lt; 2 &quot;q&quot;</td></tr></table>")));
  EXPECT_TRUE(html.startsWith(
      QStringLiteral("<table border='1' cellspacing='0' cellpadding='3' style='border-collapse:collapse; "
                     "font-family:Consolas,monospace; font-size:9pt;'>")));
}

}  // namespace
