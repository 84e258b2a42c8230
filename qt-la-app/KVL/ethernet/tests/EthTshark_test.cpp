// The frame decoding and the display filter against tshark on generated
// captures: every compared field of every frame, the payload offsets, the
// H.264 picture sizes and the frames a filter selects.
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/H264Sps.h"
#include "ethernet/filter/EthDisplayFilterExpr.h"
#include "ethernet/filter/EthFilterFrame.h"
#include "ethernet/tests/EthTsharkCompare.h"

#include "TempDir.h"

#include <QRandomGenerator>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

QString Hex(uint64_t value, int width) {
  return QStringLiteral("0x%1").arg(value, width, 16, QLatin1Char('0'));
}

QString Join(const QStringList& values) { return values.join(QLatin1Char(',')); }

QVector<const SomeIpMessage*> Messages(const EthFrameInfo& f) {
  QVector<const SomeIpMessage*> list;
  if (!f.has_someip) return list;
  list << &f.someip;
  for (const SomeIpMessage& m : f.someip_more) list << &m;
  return list;
}

QString EachMessage(const EthFrameInfo& f, const std::function<QString(const SomeIpMessage&)>& text) {
  QStringList values;
  for (const SomeIpMessage* m : Messages(f)) values << text(*m);
  return Join(values);
}

QString EachEntry(const EthFrameInfo& f, const std::function<QString(const SomeIpSdEntry&)>& text,
                  const std::function<bool(const SomeIpSdEntry&)>& applies = nullptr) {
  QStringList values;
  for (const SomeIpMessage* m : Messages(f))
    for (const SomeIpSdEntry& e : m->entries)
      if (!applies || applies(e)) values << text(e);
  return Join(values);
}

bool IsEventgroup(const SomeIpSdEntry& e) { return e.type == 6 || e.type == 7; }

// tshark field name -> the same value read from our decoded frame, printed
// the way tshark prints it.
const std::vector<ethtest::TsharkColumn>& ComparedFields() {
  static const std::vector<ethtest::TsharkColumn> fields = {
      {"eth.type",
       [](const EthFrameInfo& f) { return f.ethertype > 1500 ? Hex(f.ethertype, 4) : QString(); }},
      {"eth.len",
       [](const EthFrameInfo& f) {
         return f.ethertype >= 1 && f.ethertype <= 1500 ? QString::number(f.ethertype) : QString();
       }},
      {"vlan.id",
       [](const EthFrameInfo& f) {
         return f.has_vlan && f.vlan.tpid == 0x8100 ? QString::number(f.vlan.vid) : QString();
       }},
      {"vlan.priority",
       [](const EthFrameInfo& f) {
         return f.has_vlan && f.vlan.tpid == 0x8100 ? QString::number(f.vlan.pcp) : QString();
       }},
      {"vlan.dei",
       [](const EthFrameInfo& f) {
         return f.has_vlan && f.vlan.tpid == 0x8100 ? QString::number(f.vlan.dei) : QString();
       }},
      {"vlan.etype",
       [](const EthFrameInfo& f) {
         return f.has_vlan && f.vlan.tpid == 0x8100 ? Hex(f.vlan.inner_type, 4) : QString();
       }},
      {"ieee8021ad.id",
       [](const EthFrameInfo& f) {
         return f.has_vlan && f.vlan.tpid == 0x88A8 ? QString::number(f.vlan.vid) : QString();
       }},
      {"ieee8021ad.priority",
       [](const EthFrameInfo& f) {
         return f.has_vlan && f.vlan.tpid == 0x88A8 ? QString::number(f.vlan.pcp) : QString();
       }},
      {"llc.dsap", [](const EthFrameInfo& f) { return f.has_llc ? Hex(f.llc.dsap, 2) : QString(); }},
      {"llc.ssap", [](const EthFrameInfo& f) { return f.has_llc ? Hex(f.llc.ssap, 2) : QString(); }},
      // tshark shows a two-byte control field in its transmission order.
      {"llc.control",
       [](const EthFrameInfo& f) {
         if (!f.has_llc) return QString();
         const uint16_t c =
             f.llc.control16 ? uint16_t((f.llc.control >> 8) | (f.llc.control << 8)) : f.llc.control;
         return Hex(c, 4);
       }},
      {"llc.oui",
       [](const EthFrameInfo& f) { return f.llc.has_snap ? QString::number(f.llc.snap_oui) : QString(); }},
      {"llc.pid", [](const EthFrameInfo& f) { return f.llc.has_snap ? Hex(f.llc.snap_pid, 4) : QString(); }},
      {"ip.hdr_len",
       [](const EthFrameInfo& f) { return f.has_ipv4 ? QString::number(f.ipv4.ihl * 4) : QString(); }},
      {"ip.len",
       [](const EthFrameInfo& f) { return f.has_ipv4 ? QString::number(f.ipv4.total_length) : QString(); }},
      {"ip.id", [](const EthFrameInfo& f) { return f.has_ipv4 ? Hex(f.ipv4.identification, 4) : QString(); }},
      {"ip.frag_offset",
       [](const EthFrameInfo& f) {
         return f.has_ipv4 ? QString::number(f.ipv4.fragment_offset) : QString();
       }},
      {"ip.ttl", [](const EthFrameInfo& f) { return f.has_ipv4 ? QString::number(f.ipv4.ttl) : QString(); }},
      {"ip.proto",
       [](const EthFrameInfo& f) { return f.has_ipv4 ? QString::number(f.ipv4.protocol) : QString(); }},
      {"ip.src", [](const EthFrameInfo& f) { return f.has_ipv4 ? f.ipv4.src_text : QString(); }},
      {"ip.dst", [](const EthFrameInfo& f) { return f.has_ipv4 ? f.ipv4.dst_text : QString(); }},
      {"ipv6.plen",
       [](const EthFrameInfo& f) { return f.has_ipv6 ? QString::number(f.ipv6.payload_length) : QString(); }},
      {"ipv6.nxt",
       [](const EthFrameInfo& f) { return f.has_ipv6 ? QString::number(f.ipv6.next_header) : QString(); }},
      {"ipv6.hlim",
       [](const EthFrameInfo& f) { return f.has_ipv6 ? QString::number(f.ipv6.hop_limit) : QString(); }},
      {"ipv6.flow", [](const EthFrameInfo& f) { return f.has_ipv6 ? Hex(f.ipv6.flow_label, 6) : QString(); }},
      {"ipv6.src", [](const EthFrameInfo& f) { return f.has_ipv6 ? f.ipv6.src_text : QString(); }},
      {"ipv6.dst", [](const EthFrameInfo& f) { return f.has_ipv6 ? f.ipv6.dst_text : QString(); }},
      {"udp.srcport",
       [](const EthFrameInfo& f) { return f.has_udp ? QString::number(f.udp.src_port) : QString(); }},
      {"udp.dstport",
       [](const EthFrameInfo& f) { return f.has_udp ? QString::number(f.udp.dst_port) : QString(); }},
      {"udp.length",
       [](const EthFrameInfo& f) { return f.has_udp ? QString::number(f.udp.length) : QString(); }},
      {"tcp.srcport",
       [](const EthFrameInfo& f) { return f.has_tcp ? QString::number(f.tcp.src_port) : QString(); }},
      {"tcp.dstport",
       [](const EthFrameInfo& f) { return f.has_tcp ? QString::number(f.tcp.dst_port) : QString(); }},
      {"tcp.seq_raw",
       [](const EthFrameInfo& f) { return f.has_tcp ? QString::number(f.tcp.seq) : QString(); }},
      {"tcp.ack_raw",
       [](const EthFrameInfo& f) { return f.has_tcp ? QString::number(f.tcp.ack) : QString(); }},
      {"tcp.hdr_len",
       [](const EthFrameInfo& f) { return f.has_tcp ? QString::number(f.tcp.data_offset * 4) : QString(); }},
      {"tcp.flags", [](const EthFrameInfo& f) { return f.has_tcp ? Hex(f.tcp.flags, 4) : QString(); }},
      {"tcp.window_size_value",
       [](const EthFrameInfo& f) { return f.has_tcp ? QString::number(f.tcp.window) : QString(); }},
      {"doip.version", [](const EthFrameInfo& f) { return f.has_doip ? Hex(f.doip.version, 2) : QString(); }},
      {"doip.type",
       [](const EthFrameInfo& f) { return f.has_doip ? Hex(f.doip.payload_type, 4) : QString(); }},
      {"doip.length",
       [](const EthFrameInfo& f) { return f.has_doip ? QString::number(f.doip.payload_length) : QString(); }},
      {"someip.serviceid",
       [](const EthFrameInfo& f) {
         return EachMessage(f, [](const SomeIpMessage& m) { return Hex(m.service_id, 4); });
       }},
      {"someip.methodid",
       [](const EthFrameInfo& f) {
         return EachMessage(f, [](const SomeIpMessage& m) { return Hex(m.method_id, 4); });
       }},
      {"someip.length",
       [](const EthFrameInfo& f) {
         return EachMessage(f, [](const SomeIpMessage& m) { return QString::number(m.length); });
       }},
      {"someip.clientid",
       [](const EthFrameInfo& f) {
         return EachMessage(f, [](const SomeIpMessage& m) { return Hex(m.client_id, 4); });
       }},
      {"someip.sessionid",
       [](const EthFrameInfo& f) {
         return EachMessage(f, [](const SomeIpMessage& m) { return Hex(m.session_id, 4); });
       }},
      {"someip.interfaceversion",
       [](const EthFrameInfo& f) {
         return EachMessage(f, [](const SomeIpMessage& m) { return Hex(m.interface_version, 2); });
       }},
      {"someip.messagetype",
       [](const EthFrameInfo& f) {
         return EachMessage(f, [](const SomeIpMessage& m) { return Hex(m.message_type, 2); });
       }},
      {"someip.returncode",
       [](const EthFrameInfo& f) {
         return EachMessage(f, [](const SomeIpMessage& m) { return Hex(m.return_code, 2); });
       }},
      {"someipsd.flags",
       [](const EthFrameInfo& f) {
         QStringList values;
         for (const SomeIpMessage* m : Messages(f))
           if (m->is_sd) values << Hex(m->sd_flags, 2);
         return Join(values);
       }},
      {"someipsd.entry.type",
       [](const EthFrameInfo& f) {
         return EachEntry(f, [](const SomeIpSdEntry& e) { return Hex(e.type, 2); });
       }},
      {"someipsd.entry.serviceid",
       [](const EthFrameInfo& f) {
         return EachEntry(f, [](const SomeIpSdEntry& e) { return Hex(e.service_id, 4); });
       }},
      {"someipsd.entry.instanceid",
       [](const EthFrameInfo& f) {
         return EachEntry(f, [](const SomeIpSdEntry& e) { return Hex(e.instance_id, 4); });
       }},
      {"someipsd.entry.majorver",
       [](const EthFrameInfo& f) {
         return EachEntry(f, [](const SomeIpSdEntry& e) { return QString::number(e.major_version); });
       }},
      {"someipsd.entry.ttl",
       [](const EthFrameInfo& f) {
         return EachEntry(f, [](const SomeIpSdEntry& e) { return QString::number(e.ttl); });
       }},
      {"someipsd.entry.minorver",
       [](const EthFrameInfo& f) {
         return EachEntry(
             f, [](const SomeIpSdEntry& e) { return QString::number(e.minor_version); },
             [](const SomeIpSdEntry& e) { return !IsEventgroup(e); });
       }},
      {"someipsd.entry.eventgroupid",
       [](const EthFrameInfo& f) {
         return EachEntry(
             f, [](const SomeIpSdEntry& e) { return Hex(e.minor_version & 0xFFFF, 4); }, IsEventgroup);
       }},
      {"someipsd.option.type",
       [](const EthFrameInfo& f) {
         QStringList values;
         for (const SomeIpMessage* m : Messages(f))
           for (const SomeIpSdOption& o : m->options) values << QString::number(o.type);
         return Join(values);
       }},
      {"ieee1722.subtype",
       [](const EthFrameInfo& f) { return f.has_avtp ? Hex(f.avtp.subtype, 2) : QString(); }},
      {"ieee1722.svfield",
       [](const EthFrameInfo& f) {
         return f.has_avtp && f.ethertype != 0 ? QString::number(f.avtp.sv) : QString();
       }},
      {"ieee1722.verfield",
       [](const EthFrameInfo& f) { return f.has_avtp ? Hex(f.avtp.version, 2) : QString(); }},
      {"aaf.seqnum",
       [](const EthFrameInfo& f) { return f.has_aaf ? QString::number(f.avtp.sequence) : QString(); }},
      {"aaf.stream_id",
       [](const EthFrameInfo& f) { return f.has_aaf ? Hex(f.avtp.stream_id, 16) : QString(); }},
      {"aaf.avtp_timestamp",
       [](const EthFrameInfo& f) { return f.has_aaf ? QString::number(f.avtp.timestamp) : QString(); }},
      {"aaf.nominal_sample_rate",
       [](const EthFrameInfo& f) { return f.has_aaf ? Hex(f.aaf.nsr, 4) : QString(); }},
      {"aaf.channels_per_frame",
       [](const EthFrameInfo& f) {
         return f.has_aaf ? QString::number(f.aaf.channels_per_frame) : QString();
       }},
      {"aaf.bit_depth",
       [](const EthFrameInfo& f) { return f.has_aaf ? QString::number(f.aaf.bit_depth) : QString(); }},
      {"aaf.stream_data_len",
       [](const EthFrameInfo& f) {
         return f.has_aaf ? QString::number(f.aaf.stream_data_length) : QString();
       }},
      {"cvf.seqnum",
       [](const EthFrameInfo& f) { return f.has_cvf ? QString::number(f.avtp.sequence) : QString(); }},
      {"cvf.stream_id",
       [](const EthFrameInfo& f) { return f.has_cvf ? Hex(f.avtp.stream_id, 16) : QString(); }},
      {"cvf.avtp_timestamp",
       [](const EthFrameInfo& f) { return f.has_cvf ? QString::number(f.avtp.timestamp) : QString(); }},
      {"cvf.format_subtype",
       [](const EthFrameInfo& f) { return f.has_cvf ? Hex(f.cvf.format_subtype, 2) : QString(); }},
      {"cvf.marker_bit",
       [](const EthFrameInfo& f) { return f.has_cvf ? QString::number(f.cvf.marker) : QString(); }},
      {"cvf.evtfield", [](const EthFrameInfo& f) { return f.has_cvf ? Hex(f.cvf.evt, 2) : QString(); }},
      {"cvf.h264_timestamp",
       [](const EthFrameInfo& f) {
         return f.cvf.has_h264 ? QString::number(f.cvf.h264_timestamp) : QString();
       }},
  };
  return fields;
}

class EthTsharkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tshark_ = ethtest::Tshark();
    ASSERT_FALSE(tshark_.isEmpty())
        << "tshark is needed as the reference decoder (scripts/setup.sh installs it)";
  }

  QByteArray RunTshark(const QString& pcap, const QStringList& extra) {
    QByteArray out;
    QString error;
    QStringList args = ethtest::TsharkBaseArgs(pcap);
    args << extra;
    EXPECT_TRUE(ethtest::RunProgram(tshark_, args, &out, &error)) << error.toStdString();
    return out;
  }

  QString tshark_;
  TempDir dir_;
};

TEST_F(EthTsharkTest, GeneratedFramesDecodeFieldByFieldAsTsharkDoes) {
  const QString pcap = dir_.path() + QStringLiteral("/frames.pcap");
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, 10000, 1722, false, &error)) << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));
  ASSERT_EQ(frames.size(), 10000u);

  // Frames cut short or with bogus length fields: tshark shows what it
  // read up to the damage and flags an error, the engine leaves a layer it
  // cannot read whole unset. Such frames are only decoded (above and under
  // ASan), not compared.
  int damaged = 0;
  ethtest::ExpectFieldsEqualTshark(
      pcap, frames, ComparedFields(),
      {QStringLiteral("_ws.malformed"), QStringLiteral("_ws.expert.severity")},
      [](const QList<QByteArray>& flags) { return !flags[0].isEmpty() || flags[1].contains("8388608"); },
      &damaged);
  EXPECT_LT(damaged, int(frames.size()) / 8);
}

// tshark's PDML gives each protocol's byte position in the frame; the
// transport payload starts after the UDP header or the TCP header.
TEST_F(EthTsharkTest, PayloadOffsetsEqualThePdmlPositions) {
  const QString pcap = dir_.path() + QStringLiteral("/offsets.pcap");
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, 1500, 30490, false, &error)) << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));
  QXmlStreamReader xml(RunTshark(pcap, {QStringLiteral("-T"), QStringLiteral("pdml")}));

  std::vector<int> expected(frames.size(), -1);
  int frame = -1;
  int tcp_pos = -1;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    const auto attrs = xml.attributes();
    if (name == QLatin1String("packet")) {
      ++frame;
      tcp_pos = -1;
    } else if (name == QLatin1String("proto") && frame >= 0) {
      const QString proto = attrs.value(QLatin1String("name")).toString();
      const int pos = attrs.value(QLatin1String("pos")).toInt();
      const int size = attrs.value(QLatin1String("size")).toInt();
      if (proto == QLatin1String("udp")) expected[frame] = pos + 8 - 14;
      if (proto == QLatin1String("tcp")) {
        tcp_pos = pos;
        expected[frame] = pos + size - 14;
      }
    } else if (name == QLatin1String("field") && tcp_pos >= 0 &&
               attrs.value(QLatin1String("name")) == QLatin1String("tcp.hdr_len")) {
      expected[frame] = tcp_pos + attrs.value(QLatin1String("show")).toInt() - 14;
    }
  }
  ASSERT_EQ(frame + 1, int(frames.size()));

  EthFrameInfo info;
  int with_payload = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const EthernetReportPacket& p = frames[i].packet;
    info.Decode(p.dst, p.src, p.ethertype, p.data);
    if (info.payload_offset < 0) continue;
    ++with_payload;
    EXPECT_EQ(info.payload_offset, expected[i]) << "frame " << i + 1;
  }
  EXPECT_GT(with_payload, 500);
}

TEST_F(EthTsharkTest, SpsPictureSizesEqualTsharksSequenceParameters) {
  const QString pcap = dir_.path() + QStringLiteral("/sps.pcap");
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, 100, 264, true, &error)) << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));
  // The generator never sets separate_colour_plane_flag, which tshark 4.0
  // does not offer as a field.
  const QStringList fields{"h264.profile_idc",
                           "h264.chroma_format_id",
                           "h264.profile_idc",
                           "h264.pic_width_in_mbs_minus1",
                           "h264.pic_height_in_map_units_minus1",
                           "h264.frame_mbs_only_flag",
                           "h264.frame_crop_left_offset",
                           "h264.frame_crop_right_offset",
                           "h264.frame_crop_top_offset",
                           "h264.frame_crop_bottom_offset"};
  QStringList extra{QStringLiteral("-T"), QStringLiteral("fields")};
  for (const QString& f : fields) extra << QStringLiteral("-e") << f;
  const QList<QByteArray> lines = RunTshark(pcap, extra).split('\n');
  ASSERT_GE(lines.size(), 100);

  EthFrameInfo info;
  int sized = 0;
  for (int i = 0; i < 100; ++i) {
    const QList<QByteArray> c = lines[i].split('\t');
    ASSERT_EQ(c.size(), fields.size()) << "frame " << i + 1;
    auto num = [&](int k) { return c[k].isEmpty() ? 0 : c[k].toInt(); };
    const int chroma = c[1].isEmpty() ? 1 : num(1);
    const bool separate = false;
    const int frame_mbs_only = num(5);
    const int crop_x = (!separate && (chroma == 1 || chroma == 2)) ? 2 : 1;
    const int crop_y = ((!separate && chroma == 1) ? 2 : 1) * (2 - frame_mbs_only);
    const int width = (num(3) + 1) * 16 - crop_x * (num(6) + num(7));
    const int height = (2 - frame_mbs_only) * (num(4) + 1) * 16 - crop_y * (num(8) + num(9));
    const EthernetReportPacket& p = frames[size_t(i)].packet;
    info.Decode(p.dst, p.src, p.ethertype, p.data);
    ASSERT_TRUE(info.cvf.has_h264) << "frame " << i + 1;
    ASSERT_EQ(info.cvf.nal_type, 7);
    const bool in_range = width >= 16 && width <= 16384 && height >= 16 && height <= 16384;
    if (!in_range) {
      EXPECT_EQ(info.cvf.width, 0) << "frame " << i + 1;
      continue;
    }
    ++sized;
    EXPECT_EQ(info.cvf.width, width) << "frame " << i + 1;
    EXPECT_EQ(info.cvf.height, height) << "frame " << i + 1;
  }
  EXPECT_GT(sized, 80);
}

// Random expressions over the fields both filter languages share, in the
// common subset of the two syntaxes.
QString RandomComparison(QRandomGenerator& rng, QString& ours) {
  struct Field {
    const char* ours;
    const char* theirs;
    int kind;  // 0 number, 1 presence, 2 ipv4, 3 port set
  };
  static const Field kFields[] = {
      {"ip", "ip", 1},
      {"ipv6", "ipv6", 1},
      {"udp", "udp", 1},
      {"tcp", "tcp", 1},
      {"vlan", "(vlan || ieee8021ad)", 1},
      {"llc", "llc", 1},
      {"someip", "someip", 1},
      {"doip", "doip", 1},
      {"ip.ttl", "ip.ttl#1", 0},
      {"ip.proto", "ip.proto#1", 0},
      {"udp.port", "udp.port", 3},
      {"tcp.srcport", "tcp.srcport", 0},
      {"udp.length", "udp.length", 0},
      {"ipv6.hlim", "ipv6.hlim", 0},
      {"ip.src", "ip.src#1", 2},
      {"ip.addr", "ip.addr#1", 2},
      {"eth.len", "eth.len", 0},
      {"someip.messagetype", "someip.messagetype", 0},
  };
  const Field& f = kFields[rng.bounded(int(std::size(kFields)))];
  QString theirs;
  switch (f.kind) {
    case 1:
      ours = QLatin1String(f.ours);
      theirs = QLatin1String(f.theirs);
      break;
    case 2: {
      const int prefix = int(rng.bounded(4)) * 8;
      const QString address =
          QStringLiteral("%1.%2.0.0/%3").arg(rng.bounded(256)).arg(rng.bounded(256)).arg(prefix);
      const char* op = rng.bounded(2) ? "==" : "!=";
      ours = QStringLiteral("%1 %2 %3").arg(QLatin1String(f.ours), QLatin1String(op), address);
      theirs = QStringLiteral("%1 %2 %3").arg(QLatin1String(f.theirs), QLatin1String(op), address);
      if (QLatin1String(op) == QLatin1String("!="))
        theirs = QStringLiteral("!(%1 == %2)").arg(QLatin1String(f.theirs), address);
      // tshark's != on a field that is absent is false, like ours.
      if (QLatin1String(op) == QLatin1String("!=")) theirs = QStringLiteral("(ip && %1)").arg(theirs);
      break;
    }
    case 3: {
      const QString set = QStringLiteral("{30490, %1}").arg(40000 + rng.bounded(8000));
      ours = QStringLiteral("%1 in %2").arg(QLatin1String(f.ours), set);
      theirs = QStringLiteral("%1 in %2").arg(QLatin1String(f.theirs), set);
      break;
    }
    default: {
      static const char* const kOps[] = {"==", "<", "<=", ">", ">="};
      const char* op = kOps[rng.bounded(5)];
      // tshark refuses literals wider than the field.
      const bool byte_field = QByteArray(f.ours).endsWith("ttl") || QByteArray(f.ours).endsWith("proto") ||
                              QByteArray(f.ours).endsWith("hlim") ||
                              QByteArray(f.ours).endsWith("messagetype");
      const uint32_t value = byte_field || rng.bounded(2) ? rng.bounded(256) : rng.bounded(1600);
      ours = QStringLiteral("%1 %2 %3").arg(QLatin1String(f.ours), QLatin1String(op)).arg(value);
      theirs = QStringLiteral("%1 %2 %3").arg(QLatin1String(f.theirs), QLatin1String(op)).arg(value);
      break;
    }
  }
  return theirs;
}

QString RandomExpression(QRandomGenerator& rng, QString& ours, int depth = 0) {
  const int choice = depth > 2 ? 0 : int(rng.bounded(5));
  if (choice <= 1) return RandomComparison(rng, ours);
  if (choice == 2) {
    QString inner;
    const QString theirs = RandomExpression(rng, inner, depth + 1);
    ours = QStringLiteral("not (%1)").arg(inner);
    return QStringLiteral("not (%1)").arg(theirs);
  }
  QString a, b;
  const QString ta = RandomExpression(rng, a, depth + 1);
  const QString tb = RandomExpression(rng, b, depth + 1);
  const char* op = choice == 3 ? "&&" : "||";
  ours = QStringLiteral("(%1) %2 (%3)").arg(a, QLatin1String(op), b);
  return QStringLiteral("(%1) %2 (%3)").arg(ta, QLatin1String(op), tb);
}

TEST_F(EthTsharkTest, RandomFiltersSelectTheFramesTsharkSelects) {
  const QString pcap = dir_.path() + QStringLiteral("/filter.pcap");
  QString error;
  ASSERT_TRUE(ethtest::GeneratePcap(pcap, 800, 7, false, &error)) << error.toStdString();
  std::vector<ethtest::PcapFrame> frames;
  ASSERT_TRUE(ethtest::ReadPcap(pcap, frames));

  // The frames that tshark marks malformed are left out of both sides:
  // there tshark's view of a cut layer and the engine's differ by design.
  QSet<int> malformed;
  for (const QByteArray& line :
       RunTshark(pcap, {QStringLiteral("-Y"), QStringLiteral("_ws.malformed"), QStringLiteral("-T"),
                        QStringLiteral("fields"), QStringLiteral("-e"), QStringLiteral("frame.number")})
           .split('\n'))
    if (!line.trimmed().isEmpty()) malformed.insert(line.trimmed().toInt());

  QRandomGenerator rng(20140);
  const int kExpressions = 500;
  QVector<QString> ours(kExpressions);
  QStringList theirs;
  for (int e = 0; e < kExpressions; ++e) theirs << RandomExpression(rng, ours[e]);

  // tshark takes a third of a second to start: run eight at a time.
  std::vector<QSet<int>> selected(kExpressions);
  const int kParallel = 8;
  for (int start = 0; start < kExpressions; start += kParallel) {
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int e = start; e < std::min(start + kParallel, kExpressions); ++e) {
      auto process = std::make_unique<QProcess>();
      QStringList args = ethtest::TsharkBaseArgs(pcap);
      args << QStringLiteral("-Y") << theirs[e] << QStringLiteral("-T") << QStringLiteral("fields")
           << QStringLiteral("-e") << QStringLiteral("frame.number");
      process->start(tshark_, args);
      runs.push_back(std::move(process));
    }
    for (size_t k = 0; k < runs.size(); ++k) {
      QProcess& process = *runs[k];
      ASSERT_TRUE(process.waitForFinished(120000));
      ASSERT_EQ(process.exitCode(), 0)
          << theirs[start + int(k)].toStdString() << ": " << process.readAllStandardError().toStdString();
      for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty()) selected[size_t(start) + k].insert(line.trimmed().toInt());
    }
  }

  std::vector<EthFilterFrame> inputs(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const QByteArray& bytes = frames[i].bytes;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (int k = 0; k < 6; ++k) {
      inputs[i].dst = inputs[i].dst << 8 | b[k];
      inputs[i].src = inputs[i].src << 8 | b[6 + k];
    }
    inputs[i].type_or_length = uint16_t(b[12] << 8 | b[13]);
    inputs[i].payload = bytes.mid(14);
  }
  int matched_somewhere = 0;
  for (int e = 0; e < kExpressions; ++e) {
    EthDisplayFilterExpr expr;
    QString parse_error;
    ASSERT_TRUE(expr.Parse(ours[e], parse_error))
        << ours[e].toStdString() << ": " << parse_error.toStdString();
    int differences = 0;
    int matches = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const int number = int(i) + 1;
      if (malformed.contains(number)) continue;
      const bool match = expr.Matches(inputs[i]);
      matches += match;
      if (match != selected[size_t(e)].contains(number) && ++differences <= 3)
        ADD_FAILURE() << ours[e].toStdString() << " | tshark: " << theirs[e].toStdString() << " | frame "
                      << number << ": ours " << match;
    }
    if (matches > 0 && matches < int(frames.size()) - malformed.size()) ++matched_somewhere;
  }
  // Most expressions split the capture: the comparison is not vacuous.
  EXPECT_GT(matched_somewhere, kExpressions / 3);
}

}  // namespace
