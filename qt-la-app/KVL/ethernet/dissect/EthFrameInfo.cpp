#include "ethernet/dissect/EthFrameInfo.h"

#include "ethernet/dissect/EthDissectors.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/H264Sps.h"
#include "ethernet/dissect/IpProtocolTexts.h"

#include <algorithm>

namespace {

uint16_t Be16(const uint8_t* b) { return uint16_t(b[0] << 8 | b[1]); }
uint32_t Be32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

}  // namespace

void EthFrameInfo::Clear() { *this = EthFrameInfo(); }

bool EthFrameInfo::Decode(const QString& dst_text, const QString& src_text, uint16_t type,
                          const QByteArray& data) {
  Clear();
  dst = dst_text;
  src = src_text;
  ethertype = type;
  DecodeLink(reinterpret_cast<const uint8_t*>(data.constData()), data.size());
  return true;
}

QString EthFrameInfo::EtherTypeDescription() const { return ::EtherTypeDescription(ethertype); }

bool EthFrameInfo::HasRcpMessage() const {
  for (const AcfMessage& m : acf_messages)
    if (m.is_rcp) return true;
  return false;
}

void EthFrameInfo::DecodeLink(const uint8_t* b, int len) {
  link_start_ = b;
  if (!b || len < 0) len = 0;
  uint16_t t = ethertype;
  if ((t == 0x8100 || t == 0x88A8) && len >= 4) {
    has_vlan = true;
    vlan.tpid = t;
    const uint16_t tci = Be16(b);
    vlan.pcp = uint8_t(tci >> 13);
    vlan.dei = uint8_t((tci >> 12) & 1);
    vlan.vid = tci & 0x0FFF;
    vlan.inner_type = Be16(b + 2);
    t = vlan.inner_type;
    b += 4;
    len -= 4;
  }
  if (t >= 1 && t <= 1500) {
    if (len < 3) return;
    has_llc = true;
    llc.length = t;
    llc.data_length = len;
    llc.dsap = b[0];
    llc.ssap = b[1];
    const int header = (b[2] & 3) == 3 ? 3 : 4;
    if (len < header) return;
    llc.control16 = header == 4;
    llc.control = header == 3 ? b[2] : Be16(b + 2);
    if (llc.dsap == 0xAA && llc.ssap == 0xAA && len >= header + 5) {
      llc.has_snap = true;
      llc.snap_oui = uint32_t(b[header]) << 16 | uint32_t(b[header + 1]) << 8 | b[header + 2];
      llc.snap_pid = Be16(b + header + 3);
    }
    // Nothing behind an LLC or SNAP header is decoded, whatever its PID.
    return;
  }
  switch (t) {
    case 0x0806:
    case 0x8035:
      DissectArp(b, len, t == 0x8035, details);
      return;
    case 0x88A4:
      DissectEtherCat(b, len, false, details);
      return;
    case 0x0800:
      DecodeIpv4(b, len);
      return;
    case 0x86DD:
      DecodeIpv6(b, len);
      return;
    case 0x22F0:
      DecodeAvtp(b, len);
      return;
    default:
      break;
  }
  const QString named = NamedEtherTypeText(t);
  if (!named.isEmpty()) {
    EthDetailSection section;
    section.title = t == 0x88F7 ? QStringLiteral("PTP") : QStringLiteral("PROFINET");
    section.color = QStringLiteral("#F6DDCC");
    section.AddLine(QStringLiteral("EtherType"),
                    QStringLiteral("0x%1 -- %2")
                        .arg(QStringLiteral("%1").arg(t, 4, 16, QLatin1Char('0')).toUpper(), named));
    details.push_back(section);
  }
}

void EthFrameInfo::DecodeIpv4(const uint8_t* b, int len) {
  if (len < 20) return;
  has_ipv4 = true;
  ipv4.version = b[0] >> 4;
  ipv4.ihl = b[0] & 0x0F;
  ipv4.tos = b[1];
  ipv4.total_length = Be16(b + 2);
  ipv4.identification = Be16(b + 4);
  ipv4.flags = b[6] >> 5;
  ipv4.fragment_offset = uint16_t((b[6] & 0x1F) << 8 | b[7]);
  ipv4.ttl = b[8];
  ipv4.protocol = b[9];
  ipv4.checksum = Be16(b + 10);
  ipv4.src_text = Ipv4Text(b + 12);
  ipv4.dst_text = Ipv4Text(b + 16);
  const int h = ipv4.ihl * 4;
  int e = len;
  if (ipv4.total_length > h && ipv4.total_length < len) e = ipv4.total_length;
  if (h >= 20 && e > h && ipv4.fragment_offset == 0) DecodeIpPayload(ipv4.protocol, b + h, e - h);
}

void EthFrameInfo::DecodeIpv6(const uint8_t* b, int len) {
  if (len < 40) return;
  has_ipv6 = true;
  const uint32_t w = Be32(b);
  ipv6.version = uint8_t(w >> 28);
  ipv6.traffic_class = uint8_t((w >> 20) & 0xFF);
  ipv6.flow_label = w & 0xFFFFF;
  ipv6.payload_length = Be16(b + 4);
  ipv6.next_header = b[6];
  ipv6.hop_limit = b[7];
  ipv6.src_text = Ipv6Text(b + 8);
  ipv6.dst_text = Ipv6Text(b + 24);
  int e = len;
  if (ipv6.payload_length != 0 && ipv6.payload_length + 40 < len) e = ipv6.payload_length + 40;
  int64_t o = 40;
  uint8_t nh = ipv6.next_header;
  while ((nh == 0 || nh == 43 || nh == 44 || nh == 51 || nh == 60) && o + 8 <= e) {
    const uint8_t* x = b + o;
    int64_t size;
    if (nh == 44) {
      size = 8;
      if ((Be16(x + 2) & 0xFFF8) != 0) ipv6.later_fragment = true;
    } else if (nh == 51) {
      size = (int64_t(x[1]) + 2) * 4;
    } else {
      size = (int64_t(x[1]) + 1) * 8;
    }
    nh = x[0];
    o += size;
  }
  ipv6.upper_protocol = nh;
  ipv6.ext_headers_length = uint16_t(std::min<int64_t>(o, e) - 40);
  if (e > o && !ipv6.later_fragment) DecodeIpPayload(nh, b + o, int(e - o));
}

void EthFrameInfo::DecodeIpPayload(uint8_t protocol, const uint8_t* b, int n) {
  const int offset = link_start_ ? int(b - link_start_) : 0;
  if (protocol == 1 || protocol == 58) {
    DissectIcmp(b, n, has_ipv6, details);
  } else if (protocol == 2) {
    DissectIgmp(b, n, details);
  } else if (protocol == 6 && n >= 20) {
    has_tcp = true;
    tcp.src_port = Be16(b);
    tcp.dst_port = Be16(b + 2);
    tcp.seq = Be32(b + 4);
    tcp.ack = Be32(b + 8);
    tcp.data_offset = b[12] >> 4;
    tcp.flags = uint16_t((b[12] & 1) << 8 | b[13]);
    tcp.window = Be16(b + 14);
    tcp.checksum = Be16(b + 16);
    tcp.urgent = Be16(b + 18);
    const int h = tcp.data_offset * 4;
    if (h >= 20 && n > h) {
      payload_offset = offset + h;
      payload_length = n - h;
      DecodePorts(tcp.src_port, tcp.dst_port, b + h, n - h);
    }
  } else if (protocol == 17 && n >= 8) {
    has_udp = true;
    udp.src_port = Be16(b);
    udp.dst_port = Be16(b + 2);
    udp.length = Be16(b + 4);
    udp.checksum = Be16(b + 6);
    if (n > 8) {
      payload_offset = offset + 8;
      payload_length = n - 8;
      DecodePorts(udp.src_port, udp.dst_port, b + 8, n - 8);
    }
  }
}

void EthFrameInfo::DecodePorts(uint16_t src_port, uint16_t dst_port, const uint8_t* b, int n) {
  auto either = [&](uint16_t port) { return src_port == port || dst_port == port; };
  if (either(13400) && n >= 8 && (b[0] ^ b[1]) == 0xFF) {
    has_doip = true;
    doip.version = b[0];
    doip.inverse_version = b[1];
    doip.payload_type = Be16(b + 2);
    doip.payload_length = Be32(b + 4);
    doip.payload_type_name = DoipPayloadTypeName(doip.payload_type);
    return;
  }
  // The first port dissector that applies runs; a section it adds keeps
  // the payload from the SOME/IP attempt below.
  const int sections_before = details.size();
  if (has_udp && (either(67) || either(68)))
    DissectDhcp(b, n, details);
  else if (either(53))
    DissectDns(b, n, has_tcp, details);
  else if (either(5060))
    DissectSip(b, n, details);
  else if (has_udp && either(34980))
    DissectEtherCat(b, n, true, details);
  if (details.size() != sections_before || n < 16) return;
  int consumed = 0;
  if (!DecodeSomeIpMessage(b, n, someip, consumed)) return;
  has_someip = true;
  int pos = consumed;
  while (pos + 16 <= n && someip_more.size() < kMaxSomeIpMore) {
    SomeIpMessage next;
    int used = 0;
    if (!DecodeSomeIpMessage(b + pos, n - pos, next, used)) break;
    someip_more.push_back(std::move(next));
    pos += used;
  }
  someip_trailing = n - pos;
}

void EthFrameInfo::DecodeAvtp(const uint8_t* b, int len) {
  if (len < 1) return;
  has_avtp = true;
  avtp.subtype = b[0];
  avtp.subtype_name = AvtpSubtypeName(avtp.subtype, avtp.is_control);
  // The walk goes on below the control formats' ACF messages either way.
  if (avtp.subtype == 0x82 || avtp.subtype == 0x05) DissectAvtpControl(b, len, *this, details, acf_messages);
  if (len >= 2) {
    avtp.sv = b[1] >> 7;
    avtp.version = (b[1] >> 4) & 7;
    avtp.tv = b[1] & 1;
  }
  if (avtp.is_control || len < 12) return;
  avtp.sequence = b[2];
  if (avtp.sv == 1) avtp.stream_id = uint64_t(Be32(b + 4)) << 32 | Be32(b + 8);
  if (len < 16) return;
  avtp.timestamp = Be32(b + 12);
  if (avtp.subtype == 0x02 && len >= 22) {
    has_aaf = true;
    aaf.format = b[16];
    aaf.nsr = b[17] >> 4;
    aaf.channels_per_frame = Be16(b + 17) & 0x3FF;
    aaf.bit_depth = b[19];
    aaf.stream_data_length = Be16(b + 20);
    if (len > 24) {
      int n = len - 24;
      if (aaf.stream_data_length != 0 && aaf.stream_data_length < n) n = aaf.stream_data_length;
      avtp_payload = QByteArray(reinterpret_cast<const char*>(b + 24), n);
    }
  } else if (avtp.subtype == 0x03 && len >= 24) {
    DecodeCvf(b, len);
  }
}

void EthFrameInfo::DecodeCvf(const uint8_t* b, int len) {
  has_cvf = true;
  cvf.format = b[16];
  cvf.format_subtype = b[17];
  cvf.marker = (b[22] >> 4) & 1;
  cvf.ptv = (b[22] >> 5) & 1;
  cvf.evt = b[22] & 0x0F;
  const int x = cvf.format_subtype == 1 ? 4 : 0;
  cvf.stream_data_length = Be16(b + 20);
  if (cvf.stream_data_length >= x) cvf.stream_data_length = uint16_t(cvf.stream_data_length - x);
  if (len > 24 + x) {
    int n = len - (24 + x);
    if (cvf.stream_data_length != 0 && cvf.stream_data_length < n) n = cvf.stream_data_length;
    avtp_payload = QByteArray(reinterpret_cast<const char*>(b + 24 + x), n);
  }
  const auto* p = reinterpret_cast<const uint8_t*>(avtp_payload.constData());
  const int m = avtp_payload.size();
  if (cvf.format_subtype == 1 && len >= 28) {
    cvf.has_h264 = true;
    cvf.h264_timestamp = Be32(b + 24);
    if (m < 1) return;
    cvf.nri = (p[0] >> 5) & 3;
    cvf.nal_type = p[0] & 0x1F;
    if (cvf.nal_type == 28 && m >= 2) {
      cvf.fu_start = p[1] >> 7;
      cvf.fu_end = (p[1] >> 6) & 1;
      cvf.fu_nal_type = p[1] & 0x1F;
    } else if (cvf.nal_type == 24) {
      int i = 1;
      while (i + 3 <= m) {
        const int s = Be16(p + i);
        i += 2;
        if (s == 0 || i + s > m) break;
        if (!cvf.stap_nal_types.isEmpty()) cvf.stap_nal_types += QStringLiteral(", ");
        cvf.stap_nal_types += H264NalTypeName(p[i] & 0x1F);
        if ((p[i] & 0x1F) == 7 && cvf.width == 0) H264SpsPictureSize(p + i, s, cvf.width, cvf.height);
        i += s;
      }
    } else if (cvf.nal_type == 7) {
      H264SpsPictureSize(p, m, cvf.width, cvf.height);
    }
  } else if (cvf.format_subtype == 0 && m >= 8) {
    cvf.has_mjpeg = true;
    cvf.mjpeg_fragment_offset = uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    cvf.mjpeg_type = p[4];
    cvf.mjpeg_q = p[5];
    cvf.mjpeg_width = uint16_t(p[6] * 8);
    cvf.mjpeg_height = uint16_t(p[7] * 8);
  }
}

bool ParseSomeIpMessage(const uint8_t* bytes, int length, bool over_udp, SomeIpMessage& message,
                        int& consumed) {
  EthFrameInfo scratch;
  scratch.has_udp = over_udp;
  return scratch.DecodeSomeIpMessage(bytes, length, message, consumed);
}
