#include "ethernet/filter/EthFilterFrame.h"

#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/filter/EthFilterFields.h"

#include <cstring>

namespace {

uint16_t Be16(const uint8_t* b) { return uint16_t(b[0] << 8 | b[1]); }
uint32_t Be32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

bool IsLength(uint16_t value) { return value >= 1 && value <= 1500; }

}  // namespace

void EthFilterFrame::DecodeLayers(EthFilterLayers& layers) const {
  EthFrameInfo info;
  info.Decode(QString(), QString(), type_or_length, payload);
  const auto* p = reinterpret_cast<const uint8_t*>(payload.constData());
  const int n = payload.size();
  uint16_t inner = type_or_length;
  int tag = 0;
  if (info.has_vlan) {
    layers.vlan_present = true;
    layers.vlan_id = info.vlan.vid;
    layers.vlan_priority = info.vlan.pcp;
    layers.vlan_ether_type = info.vlan.inner_type;
    inner = info.vlan.inner_type;
    tag = 4;
  }
  if ((inner == 0x0806 || inner == 0x8035) && n >= tag + 8) {
    layers.arp_present = true;
    layers.arp_opcode = Be16(p + tag + 6);
  }
  if (info.has_ipv4 && n >= tag + 20) {
    layers.ip_present = true;
    layers.ip_src = Be32(p + tag + 12);
    layers.ip_dst = Be32(p + tag + 16);
    layers.ip_proto = info.ipv4.protocol;
    layers.ip_ttl = info.ipv4.ttl;
    // ICMP is present exactly when the frame decoding hands the IP
    // payload on: a header shorter than 20 bytes or a datagram that ends
    // inside its own header carries no ICMP message.
    const int h = info.ipv4.ihl * 4;
    int end = n - tag;
    if (info.ipv4.total_length > h && info.ipv4.total_length < end) end = info.ipv4.total_length;
    if (info.ipv4.protocol == 1 && info.ipv4.fragment_offset == 0 && h >= 20 && end > h) {
      layers.icmp_present = true;
      layers.icmp_type = p[tag + h];
    }
  }
  if (info.has_ipv6 && n >= tag + 40) {
    layers.ipv6_present = true;
    std::memcpy(layers.ipv6_src, p + tag + 8, 16);
    std::memcpy(layers.ipv6_dst, p + tag + 24, 16);
    layers.ipv6_next_header = info.ipv6.next_header;
    layers.ipv6_hop_limit = info.ipv6.hop_limit;
    const int at = tag + 40 + info.ipv6.ext_headers_length;
    if (info.ipv6.upper_protocol == 58 && !info.ipv6.later_fragment && at < n) {
      layers.icmpv6_present = true;
      layers.icmpv6_type = p[at];
    }
  }
  if (info.has_tcp) {
    layers.tcp_present = true;
    layers.tcp_src_port = info.tcp.src_port;
    layers.tcp_dst_port = info.tcp.dst_port;
    layers.tcp_flags = info.tcp.flags;
    layers.tcp_data_length = info.payload_length < 1 ? 0 : uint32_t(info.payload_length);
  }
  if (info.has_udp) {
    layers.udp_present = true;
    layers.udp_src_port = info.udp.src_port;
    layers.udp_dst_port = info.udp.dst_port;
    layers.udp_length = info.udp.length;
  }
  if (info.has_someip) {
    layers.someip_messages.push_back(info.someip);
    layers.someip_messages += info.someip_more;
    for (const SomeIpMessage& m : layers.someip_messages)
      if (m.is_sd) layers.someip_sd_present = true;
  }
  if (info.has_doip) {
    layers.doip_present = true;
    layers.doip_payload_type = info.doip.payload_type;
  }
  for (const AcfMessage& m : info.acf_messages)
    if (m.is_rcp) layers.rcp_messages.push_back(m);
  if (info.has_avtp) {
    layers.avtp_present = true;
    layers.avtp_subtype = info.avtp.subtype;
    layers.avtp_stream_id_valid = info.avtp.sv;
    layers.avtp_stream_id = info.avtp.stream_id;
    layers.avtp_sequence = info.avtp.sequence;
    layers.avtp_timestamp = info.avtp.timestamp;
    layers.avtp_has_sequence = !info.avtp.is_control;
  }
  if (info.has_aaf) {
    layers.aaf_present = true;
    layers.aaf_channels = info.aaf.channels_per_frame;
    layers.aaf_bit_depth = info.aaf.bit_depth;
    layers.aaf_sample_rate = AafSampleRate(info.aaf);
  }
  if (info.has_cvf) {
    layers.cvf_present = true;
    layers.cvf_subtype = info.cvf.format_subtype;
    layers.cvf_marker = info.cvf.marker;
  }
}

bool EthFilterFieldValues(int field, const EthFilterFrame& frame, const EthFilterLayers& l,
                          EthFilterValueList& v) {
  using F = EthFilterFieldId;
  const auto* p = reinterpret_cast<const uint8_t*>(frame.payload.constData());
  const int n = frame.payload.size();
  switch (F(field)) {
    case F::Eth:
    case F::EthDst:
    case F::EthSrc:
    case F::EthAddr:
    case F::Data:
      return true;
    case F::DataLen:
      v.append(uint64_t(n));
      return true;
    case F::EthType:
      if (frame.type_or_length <= 1500) return false;
      v.append(frame.type_or_length);
      return true;
    case F::EthLen:
      if (!IsLength(frame.type_or_length)) return false;
      v.append(frame.type_or_length);
      return true;
    case F::Llc:
    case F::LlcDsap:
    case F::LlcSsap:
      if (!IsLength(frame.type_or_length) || n < 3) return false;
      if (F(field) == F::LlcDsap) v.append(p[0]);
      if (F(field) == F::LlcSsap) v.append(p[1]);
      return true;
    case F::Avtp:
    case F::AvtpSubtype:
      if (!l.avtp_present) return false;
      v.append(l.avtp_subtype);
      return true;
    case F::AvtpStreamId:
      if (!l.avtp_present || !l.avtp_stream_id_valid) return false;
      v.append(l.avtp_stream_id);
      return true;
    case F::AvtpSeq:
    case F::AvtpTimestamp:
      if (!l.avtp_present || !l.avtp_has_sequence) return false;
      v.append(F(field) == F::AvtpSeq ? uint64_t(l.avtp_sequence) : uint64_t(l.avtp_timestamp));
      return true;
    case F::Aaf:
      return l.aaf_present;
    case F::AafChannels:
      if (!l.aaf_present) return false;
      v.append(l.aaf_channels);
      return true;
    case F::AafBitDepth:
      if (!l.aaf_present) return false;
      v.append(l.aaf_bit_depth);
      return true;
    case F::AafSampleRate:
      if (!l.aaf_present) return false;
      v.append(l.aaf_sample_rate);
      return true;
    case F::Cvf:
      return l.cvf_present;
    case F::CvfSubtype:
      if (!l.cvf_present) return false;
      v.append(l.cvf_subtype);
      return true;
    case F::CvfMarker:
      if (!l.cvf_present) return false;
      v.append(l.cvf_marker ? 1 : 0);
      return true;
    case F::Vlan:
      return l.vlan_present;
    case F::VlanId:
      if (!l.vlan_present) return false;
      v.append(l.vlan_id);
      return true;
    case F::VlanPriority:
      if (!l.vlan_present) return false;
      v.append(l.vlan_priority);
      return true;
    case F::VlanEtype:
      if (!l.vlan_present) return false;
      v.append(l.vlan_ether_type);
      return true;
    case F::Arp:
      return l.arp_present;
    case F::ArpOpcode:
      if (!l.arp_present) return false;
      v.append(l.arp_opcode);
      return true;
    case F::Ip:
      return l.ip_present;
    case F::IpSrc:
      if (!l.ip_present) return false;
      v.append(l.ip_src);
      return true;
    case F::IpDst:
      if (!l.ip_present) return false;
      v.append(l.ip_dst);
      return true;
    case F::IpAddr:
      if (!l.ip_present) return false;
      v.append(l.ip_src);
      v.append(l.ip_dst);
      return true;
    case F::IpProto:
      if (!l.ip_present) return false;
      v.append(l.ip_proto);
      return true;
    case F::IpTtl:
      if (!l.ip_present) return false;
      v.append(l.ip_ttl);
      return true;
    case F::Ipv6:
    case F::Ipv6Src:
    case F::Ipv6Dst:
    case F::Ipv6Addr:
      return l.ipv6_present;
    case F::Ipv6Nxt:
      if (!l.ipv6_present) return false;
      v.append(l.ipv6_next_header);
      return true;
    case F::Ipv6Hlim:
      if (!l.ipv6_present) return false;
      v.append(l.ipv6_hop_limit);
      return true;
    case F::Icmp:
      return l.icmp_present;
    case F::IcmpType:
      if (!l.icmp_present) return false;
      v.append(l.icmp_type);
      return true;
    case F::Icmpv6:
      return l.icmpv6_present;
    case F::Icmpv6Type:
      if (!l.icmpv6_present) return false;
      v.append(l.icmpv6_type);
      return true;
    case F::Tcp:
      return l.tcp_present;
    case F::TcpSrcport:
      if (!l.tcp_present) return false;
      v.append(l.tcp_src_port);
      return true;
    case F::TcpDstport:
      if (!l.tcp_present) return false;
      v.append(l.tcp_dst_port);
      return true;
    case F::TcpPort:
      if (!l.tcp_present) return false;
      v.append(l.tcp_src_port);
      v.append(l.tcp_dst_port);
      return true;
    case F::TcpFlags:
      if (!l.tcp_present) return false;
      v.append(l.tcp_flags);
      return true;
    case F::TcpLen:
      if (!l.tcp_present) return false;
      v.append(l.tcp_data_length);
      return true;
    case F::Udp:
      return l.udp_present;
    case F::UdpSrcport:
      if (!l.udp_present) return false;
      v.append(l.udp_src_port);
      return true;
    case F::UdpDstport:
      if (!l.udp_present) return false;
      v.append(l.udp_dst_port);
      return true;
    case F::UdpPort:
      if (!l.udp_present) return false;
      v.append(l.udp_src_port);
      v.append(l.udp_dst_port);
      return true;
    case F::UdpLength:
      if (!l.udp_present) return false;
      v.append(l.udp_length);
      return true;
    case F::Someip:
    case F::SomeipServiceid:
    case F::SomeipMethodid:
    case F::SomeipClientid:
    case F::SomeipSessionid:
    case F::SomeipMessagetype:
    case F::SomeipReturncode:
      if (l.someip_messages.isEmpty()) return false;
      for (const SomeIpMessage& m : l.someip_messages) {
        switch (F(field)) {
          case F::SomeipServiceid:
            v.append(m.service_id);
            break;
          case F::SomeipMethodid:
            v.append(m.method_id);
            break;
          case F::SomeipClientid:
            v.append(m.client_id);
            break;
          case F::SomeipSessionid:
            v.append(m.session_id);
            break;
          case F::SomeipMessagetype:
            v.append(m.message_type);
            break;
          case F::SomeipReturncode:
            v.append(m.return_code);
            break;
          default:
            break;
        }
      }
      return true;
    case F::Someipsd:
      return l.someip_sd_present;
    case F::Doip:
      return l.doip_present;
    case F::DoipType:
      if (!l.doip_present) return false;
      v.append(l.doip_payload_type);
      return true;
    case F::Rcp:
    case F::RcpBusId:
    case F::RcpTransaction:
    case F::RcpOp:
    case F::RcpRsp:
    case F::RcpErr:
      if (l.rcp_messages.isEmpty()) return false;
      for (const AcfMessage& m : l.rcp_messages) {
        switch (F(field)) {
          case F::RcpBusId:
            v.append(m.byte_bus_id & 0x7FF);
            break;
          case F::RcpTransaction:
            v.append(m.transaction_num);
            break;
          case F::RcpOp:
            v.append(m.op ? 1 : 0);
            break;
          case F::RcpRsp:
            v.append(m.rsp ? 1 : 0);
            break;
          case F::RcpErr:
            v.append(m.err ? 1 : 0);
            break;
          default:
            break;
        }
      }
      return true;
    case F::Count:
      break;
  }
  return false;
}
