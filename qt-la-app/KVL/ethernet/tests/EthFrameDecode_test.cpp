#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/H264Sps.h"
#include "ethernet/tests/EthTestBytes.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ethtest::Be16;
using ethtest::Be32;
using ethtest::Bytes;

EthFrameInfo Decoded(uint16_t type, const QByteArray& data) {
  EthFrameInfo f;
  f.Decode(QStringLiteral("02-00-00-00-00-01"), QStringLiteral("02-00-00-00-00-02"), type, data);
  return f;
}

QByteArray UdpFrame(uint16_t src, uint16_t dst, const QByteArray& payload) {
  return ethtest::Ipv4Header(17, 20 + 8 + payload.size()) + ethtest::UdpHeader(src, dst, payload.size()) +
         payload;
}

// Exp-Golomb writer for hand-made sequence parameter sets.
class SpsWriter {
 public:
  void Bits(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) bits_.push_back((value >> i) & 1);
  }
  void Ue(uint32_t value) {
    const uint64_t v = uint64_t(value) + 1;
    int n = 0;
    while ((v >> n) > 1) ++n;
    Bits(0, n);
    for (int i = n; i >= 0; --i) bits_.push_back(int((v >> i) & 1));
  }
  QByteArray Nal() {
    Bits(1, 1);
    while (bits_.size() % 8) bits_.push_back(0);
    QByteArray out = Bytes({0x67});
    for (size_t i = 0; i < bits_.size(); i += 8) {
      int byte = 0;
      for (int k = 0; k < 8; ++k) byte = byte << 1 | bits_[i + size_t(k)];
      out.append(char(byte));
    }
    return out;
  }

 private:
  std::vector<int> bits_;
};

// Baseline profile SPS with the given macroblock counts and cropping.
QByteArray Sps(uint32_t width_mbs, uint32_t height_units, bool frame_mbs_only, uint32_t crop_lr = 0,
               uint32_t profile = 66, uint32_t chroma = 1) {
  SpsWriter w;
  w.Bits(profile, 8);
  w.Bits(0, 8);
  w.Bits(40, 8);
  w.Ue(0);
  if (profile == 244) {
    w.Ue(chroma);
    if (chroma == 3) w.Bits(0, 1);
    w.Ue(0);
    w.Ue(0);
    w.Bits(0, 2);
  }
  w.Ue(0);
  w.Ue(2);  // pic_order_cnt_type
  w.Ue(1);
  w.Bits(0, 1);
  w.Ue(width_mbs - 1);
  w.Ue(height_units - 1);
  w.Bits(frame_mbs_only, 1);
  if (!frame_mbs_only) w.Bits(0, 1);
  w.Bits(1, 1);
  w.Bits(crop_lr ? 1 : 0, 1);
  if (crop_lr) {
    w.Ue(crop_lr);
    w.Ue(crop_lr);
    w.Ue(0);
    w.Ue(0);
  }
  w.Bits(0, 1);
  return w.Nal();
}

QByteArray CvfH264(const QByteArray& nal_payload) {
  return Bytes({0x03, 0x81, 7, 0}) + Be32(0x01020304) + Be32(0x05060708) + Be32(99) + Bytes({2, 1, 0, 0}) +
         Be16(uint32_t(nal_payload.size() + 4)) + Bytes({0x10, 0}) + Be32(1234) + nal_payload;
}

TEST(EthFrameDecode, LinkLayerCases) {
  {
    SCOPED_TRACE("Q-in-Q with an inner 802.1Q tag stops after the outer tag");
    const EthFrameInfo f =
        Decoded(0x88A8, Bytes({0xA0, 0x05, 0x81, 0x00, 0x00, 0x07, 0x08, 0x00}) + QByteArray(40, 0));
    EXPECT_TRUE(f.has_vlan);
    EXPECT_EQ(f.vlan.tpid, 0x88A8);
    EXPECT_EQ(f.vlan.pcp, 5);
    EXPECT_EQ(f.vlan.vid, 5);
    EXPECT_EQ(f.vlan.inner_type, 0x8100);
    EXPECT_EQ(f.ethertype, 0x88A8);
    EXPECT_FALSE(f.has_ipv4 || f.has_ipv6 || f.has_llc || f.has_avtp);
  }
  {
    SCOPED_TRACE("a tagged frame with three bytes reads no tag");
    const EthFrameInfo f = Decoded(0x8100, Bytes({0, 1, 8}));
    EXPECT_FALSE(f.has_vlan);
  }
  {
    SCOPED_TRACE("802.3 length with AA AA 03: one control byte, too short for SNAP");
    const EthFrameInfo f = Decoded(0x05DC, Bytes({0xAA, 0xAA, 0x03}));
    EXPECT_TRUE(f.has_llc);
    EXPECT_FALSE(f.llc.control16);
    EXPECT_EQ(f.llc.control, 0x03);
    EXPECT_FALSE(f.llc.has_snap);
    EXPECT_EQ(f.llc.data_length, 3);
  }
  {
    SCOPED_TRACE("SNAP carrying IPv4 is not decoded further");
    const EthFrameInfo f =
        Decoded(100, Bytes({0xAA, 0xAA, 0x03, 0, 0, 0, 0x08, 0x00}) + ethtest::Ipv4Header(17, 28));
    EXPECT_TRUE(f.llc.has_snap);
    EXPECT_EQ(f.llc.snap_pid, 0x0800);
    EXPECT_FALSE(f.has_ipv4);
  }
  {
    SCOPED_TRACE("two control bytes");
    const EthFrameInfo f = Decoded(40, Bytes({0x42, 0x42, 0x10, 0x22}));
    EXPECT_TRUE(f.llc.control16);
    EXPECT_EQ(f.llc.control, 0x1022);
  }
  {
    SCOPED_TRACE("0x0600 is an EtherType, 0 is nothing");
    EXPECT_FALSE(Decoded(0x0600, Bytes({0xAA, 0xAA, 0x03})).has_llc);
    const EthFrameInfo zero = Decoded(0, Bytes({0xAA, 0xAA, 0x03}));
    EXPECT_FALSE(zero.has_llc);
    EXPECT_TRUE(zero.details.isEmpty());
  }
  {
    SCOPED_TRACE("a named type adds one section and nothing else");
    const EthFrameInfo f = Decoded(0x88F7, QByteArray(30, 0));
    ASSERT_EQ(f.details.size(), 1);
    EXPECT_EQ(f.details[0].title, QStringLiteral("PTP"));
    EXPECT_EQ(f.details[0].color, QStringLiteral("#F6DDCC"));
    ASSERT_EQ(f.details[0].lines.size(), 1);
    EXPECT_EQ(f.details[0].lines[0].value,
              QStringLiteral("0x88F7 -- PTP (also used for PROFINET time synchronization)"));
    EXPECT_EQ(Decoded(0x8892, QByteArray()).details.value(0).title, QStringLiteral("PROFINET"));
  }
}

TEST(EthFrameDecode, IpAndTransportCases) {
  {
    SCOPED_TRACE("IHL 4: header fields, no dispatch");
    const EthFrameInfo f =
        Decoded(0x0800, ethtest::Ipv4Header(17, 40, 4) + ethtest::UdpHeader(1, 2, 12) + QByteArray(12, 0));
    EXPECT_TRUE(f.has_ipv4);
    EXPECT_EQ(f.ipv4.ihl, 4);
    EXPECT_EQ(f.ipv4.src_text, QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(f.has_udp);
  }
  {
    SCOPED_TRACE("a later fragment is not decoded");
    EXPECT_FALSE(
        Decoded(0x0800, ethtest::Ipv4Header(17, 48, 5, 1) + ethtest::UdpHeader(1, 2, 20) + QByteArray(20, 0))
            .has_udp);
  }
  {
    SCOPED_TRACE("total length 28 in a padded 46-byte frame: UDP header, no payload");
    const QByteArray data =
        ethtest::Ipv4Header(17, 28) + ethtest::UdpHeader(5000, 6000, 0) + QByteArray(18, 0);
    ASSERT_EQ(data.size(), 46);
    const EthFrameInfo f = Decoded(0x0800, data);
    EXPECT_TRUE(f.has_udp);
    EXPECT_EQ(f.payload_offset, -1);
    EXPECT_EQ(f.payload_length, 0);
  }
  {
    SCOPED_TRACE("payload offset of a tagged TCP segment counts the tag");
    const QByteArray tcp = Be16(40000) + Be16(41000) + Be32(1) + Be32(2) + Bytes({0x60, 0x18}) + Be16(100) +
                           Be32(0) + Be32(0x01010101);
    const QByteArray data =
        Bytes({0, 7, 0x08, 0x00}) + ethtest::Ipv4Header(6, 20 + 24 + 5) + tcp + QByteArray(5, 'x');
    const EthFrameInfo f = Decoded(0x8100, data);
    EXPECT_TRUE(f.has_tcp);
    EXPECT_EQ(f.tcp.data_offset, 6);
    EXPECT_EQ(f.payload_offset, 4 + 20 + 24);
    EXPECT_EQ(f.payload_length, 5);
  }
  {
    SCOPED_TRACE("IPv6 fragment header: offset 0 decodes, offset 8 does not");
    auto v6 = [](uint16_t fragment_offset) {
      const QByteArray udp = ethtest::UdpHeader(1, 2, 4) + Bytes({1, 2, 3, 4});
      const QByteArray frag = Bytes({17, 0}) + Be16(fragment_offset) + Be32(7);
      return Be32(0x60000000) + Be16(uint32_t(frag.size() + udp.size())) + Bytes({44, 9}) +
             QByteArray(16, 1) + QByteArray(16, 2) + frag + udp;
    };
    const EthFrameInfo first = Decoded(0x86DD, v6(0));
    EXPECT_TRUE(first.has_udp);
    EXPECT_EQ(first.ipv6.upper_protocol, 17);
    EXPECT_EQ(first.ipv6.ext_headers_length, 8);
    const EthFrameInfo later = Decoded(0x86DD, v6(8));
    EXPECT_TRUE(later.ipv6.later_fragment);
    EXPECT_FALSE(later.has_udp);
  }
  {
    SCOPED_TRACE("DoIP needs its inverse version byte");
    const QByteArray doip =
        Bytes({0x02, 0xFD}) + Be16(0x8001) + Be32(4) + Bytes({1, 2, 3, 4}) + QByteArray(8, 0);
    const EthFrameInfo f = Decoded(0x0800, UdpFrame(50000, 13400, doip));
    EXPECT_TRUE(f.has_doip);
    EXPECT_EQ(f.doip.payload_type_name, QStringLiteral("Diagnostic Message"));
    EXPECT_FALSE(f.has_someip);
    QByteArray not_doip = doip;
    not_doip[1] = char(0xFC);
    EXPECT_FALSE(Decoded(0x0800, UdpFrame(50000, 13400, not_doip)).has_doip);
  }
}

TEST(EthFrameDecode, SomeIpMessagesArePackedOnePlusThirtyOne) {
  QByteArray payload;
  for (int i = 0; i < 40; ++i) payload += ethtest::SomeIp(uint16_t(0x100 + i), 1, QByteArray());
  const EthFrameInfo f = Decoded(0x0800, UdpFrame(40000, 40001, payload));
  ASSERT_TRUE(f.has_someip);
  EXPECT_EQ(f.someip.service_id, 0x100);
  ASSERT_EQ(f.someip_more.size(), 31);
  EXPECT_EQ(f.someip_more.last().service_id, 0x100 + 31);
  EXPECT_EQ(f.someip_trailing, 8 * 16);
  EXPECT_EQ(f.payload_offset, 28);

  // A second message that fails ends the run with its bytes left over.
  const QByteArray broken = ethtest::SomeIp(1, 1, QByteArray()) + QByteArray(20, char(0xEE));
  const EthFrameInfo g = Decoded(0x0800, UdpFrame(40000, 40001, broken));
  EXPECT_TRUE(g.someip_more.isEmpty());
  EXPECT_EQ(g.someip_trailing, 20);
}

TEST(EthFrameDecode, AvtpStreamsAndH264) {
  {
    SCOPED_TRACE("CVF H.264 with a 24-byte header only");
    const QByteArray data = CvfH264(QByteArray()).left(27);
    const EthFrameInfo f = Decoded(0x22F0, data);
    EXPECT_TRUE(f.has_cvf);
    EXPECT_FALSE(f.cvf.has_h264);
  }
  {
    SCOPED_TRACE("an SPS gives the picture size");
    const EthFrameInfo f = Decoded(0x22F0, CvfH264(Sps(120, 68, true, 0)));
    EXPECT_TRUE(f.cvf.has_h264);
    EXPECT_EQ(f.cvf.h264_timestamp, 1234u);
    EXPECT_EQ(f.cvf.nal_type, 7);
    EXPECT_EQ(f.cvf.width, 1920);
    EXPECT_EQ(f.cvf.height, 1088);
    EXPECT_EQ(f.avtp.stream_id, 0x0102030405060708ull);
    EXPECT_EQ(f.cvf.marker, 1);
  }
  {
    SCOPED_TRACE("STAP-A: names joined, size from the first SPS only, zero size ends the list");
    const QByteArray sps1 = Sps(20, 15, true);
    const QByteArray sps2 = Sps(40, 30, true);
    const QByteArray stap = Bytes({0x18}) + Be16(uint32_t(sps1.size())) + sps1 + Be16(2) + Bytes({0x68, 0}) +
                            Be16(uint32_t(sps2.size())) + sps2 + Be16(0) + Be16(1) + Bytes({0x65});
    const EthFrameInfo f = Decoded(0x22F0, CvfH264(stap));
    EXPECT_EQ(f.cvf.stap_nal_types, QStringLiteral("SPS, PPS, SPS"));
    EXPECT_EQ(f.cvf.width, 320);
    EXPECT_EQ(f.cvf.height, 240);
  }
  {
    SCOPED_TRACE("AAF: channels, rate code and payload cut to the stream data length");
    const QByteArray aaf = Bytes({0x02, 0x81, 9, 0}) + Be32(0) + Be32(1) + Be32(5) +
                           Bytes({2, 0x50, 0x02, 24}) + Be16(6) + Bytes({0, 0}) + QByteArray(10, 'a');
    const EthFrameInfo f = Decoded(0x22F0, aaf);
    EXPECT_TRUE(f.has_aaf);
    EXPECT_EQ(f.aaf.nsr, 5);
    EXPECT_EQ(f.aaf.channels_per_frame, 2);
    EXPECT_EQ(f.avtp_payload.size(), 6);
    EXPECT_EQ(f.avtp.sequence, 9);
  }
  {
    SCOPED_TRACE("control formats stop after the version fields");
    const EthFrameInfo f = Decoded(0x22F0, Bytes({0x82, 0x91, 5, 0}) + QByteArray(20, 1));
    EXPECT_TRUE(f.avtp.is_control);
    EXPECT_EQ(f.avtp.version, 1);
    EXPECT_EQ(f.avtp.sequence, 0);
  }
}

TEST(EthFrameDecode, SpsSizesAndRefusals) {
  struct Case {
    const char* what;
    QByteArray nal;
    bool ok;
    int width;
    int height;
  } cases[] = {
      {"1080p with cropping", Sps(120, 68, true, 4), true, 1904, 1088},
      {"field coding doubles the map units", Sps(45, 18, false), true, 720, 576},
      {"width of 8 refused", Sps(1, 4, true, 2), false, 0, 0},
      {"width of 20000 refused", Sps(1250, 4, true), false, 0, 0},
      {"4:4:4 crops in single units", Sps(10, 10, true, 3, 244, 3), true, 154, 160},
      {"monochrome", Sps(10, 10, true, 3, 244, 0), true, 154, 160},
      {"too short", Bytes({0x67, 66, 0, 40}), false, 0, 0},
  };
  for (const Case& c : cases) {
    uint16_t w = 0, h = 0;
    EXPECT_EQ(H264SpsPictureSize(reinterpret_cast<const uint8_t*>(c.nal.constData()), c.nal.size(), w, h),
              c.ok)
        << c.what;
    EXPECT_EQ(w, c.width) << c.what;
    EXPECT_EQ(h, c.height) << c.what;
  }
  // A huge width code must not wrap into a plausible size.
  SpsWriter w;
  w.Bits(66, 8);
  w.Bits(0, 8);
  w.Bits(40, 8);
  w.Ue(0);
  w.Ue(0);
  w.Ue(2);
  w.Ue(1);
  w.Bits(0, 1);
  w.Ue(0x0FFFFFFF);  // (x + 1) * 16 overflows 32 bits
  w.Ue(10);
  w.Bits(1, 2);
  w.Bits(0, 2);
  const QByteArray huge = w.Nal();
  uint16_t hw = 0, hh = 0;
  EXPECT_FALSE(H264SpsPictureSize(reinterpret_cast<const uint8_t*>(huge.constData()), huge.size(), hw, hh));
}

TEST(EthFrameDecode, ARecordReusedForAShorterFrameKeepsNothing) {
  EthFrameInfo f;
  QByteArray someip;
  for (int i = 0; i < 3; ++i) someip += ethtest::SomeIp(7, 7, QByteArray(4, 'p'));
  f.Decode(QStringLiteral("a"), QStringLiteral("b"), 0x8100,
           Bytes({0, 9, 0x08, 0x00}) + UdpFrame(40000, 30490, someip));
  ASSERT_TRUE(f.has_vlan && f.has_ipv4 && f.has_udp && f.has_someip);
  ASSERT_EQ(f.someip_more.size(), 2);
  f.Decode(QStringLiteral("c"), QStringLiteral("d"), 0x0806, QByteArray(28, 0));
  EXPECT_FALSE(f.has_vlan || f.has_ipv4 || f.has_udp || f.has_someip);
  EXPECT_TRUE(f.someip_more.isEmpty());
  EXPECT_EQ(f.someip.service_id, 0);
  EXPECT_EQ(f.payload_offset, -1);
  EXPECT_EQ(f.payload_length, 0);
  EXPECT_EQ(f.vlan.vid, 0);
  EXPECT_TRUE(f.ipv4.src_text.isEmpty());
  EXPECT_EQ(f.dst, QStringLiteral("c"));
  EXPECT_FALSE(f.HasRcpMessage());
}

// Random and cut frames of every kind the walk knows: run under the
// sanitizers, any read past the bytes shows up.
TEST(EthFrameDecode, RandomFramesStayWithinTheirBytes) {
  QRandomGenerator rng(802);
  const uint16_t types[] = {0x0800, 0x86DD, 0x22F0, 0x8100, 0x88A8, 40, 1500, 0x0806, 0x88F7, 0};
  EthFrameInfo f;
  for (int i = 0; i < 20000; ++i) {
    QByteArray data(int(rng.bounded(120)), Qt::Uninitialized);
    for (char& c : data) c = char(rng.bounded(256));
    const uint16_t type = types[rng.bounded(int(std::size(types)))];
    if (type == 0x0800 && data.size() > 0) data[0] = char(0x40 | (data[0] & 0x0F));
    if (type == 0x86DD && data.size() > 0) data[0] = char(0x60 | (data[0] & 0x0F));
    // Detach so that the decoder sees exactly data.size() bytes.
    const QByteArray exact(data.constData(), data.size());
    f.Decode(QString(), QString(), type, exact);
    EXPECT_LE(f.payload_offset + f.payload_length, exact.size());
  }
}

}  // namespace
