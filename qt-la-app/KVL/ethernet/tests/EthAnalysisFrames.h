#pragma once

// Frame builders and the per-packet context for the analysis tests: IPv4
// and IPv6 packets with fragment fields, TCP segments, AVTP frames, and a
// small driver that feeds packets through reassembly, decoding, TCP streams
// and conversations in the order the analysis run does.

#include "ethernet/analysis/ConversationTracker.h"
#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/analysis/IpReassembler.h"
#include "ethernet/analysis/TcpStreamTracker.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/tests/EthTestBytes.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <map>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace ethtest {

inline const QString kMacA = QStringLiteral("02-00-00-00-00-0a");
inline const QString kMacB = QStringLiteral("02-00-00-00-00-0b");

inline QByteArray Ipv4Address(const char* text) {
  QByteArray out;
  for (const QByteArray& part : QByteArray(text).split('.')) out.append(char(part.toInt()));
  return out;
}

// An IPv4 packet (header and payload) with the given fragment fields.
inline QByteArray Ipv4Packet(const char* src, const char* dst, uint8_t protocol, uint16_t id, uint32_t offset,
                             bool more, const QByteArray& payload) {
  const uint16_t fragment = uint16_t((more ? 0x2000 : 0) | (offset / 8));
  return Bytes({0x45, 0}) + Be16(uint32_t(20 + payload.size())) + Be16(id) + Be16(fragment) +
         Bytes({64, protocol, 0, 0}) + Ipv4Address(src) + Ipv4Address(dst) + payload;
}

// An IPv6 packet whose Fragment header follows the fixed header.
inline QByteArray Ipv6Fragment(uint8_t next, uint32_t id, uint32_t offset, bool more,
                               const QByteArray& payload) {
  QByteArray h = Be32(0x60000000) + Be16(uint32_t(8 + payload.size())) + Bytes({44, 64});
  QByteArray src(16, 0), dst(16, 0);
  src[0] = dst[0] = char(0xfe);
  src[1] = dst[1] = char(0x80);
  src[15] = 1;
  dst[15] = 2;
  return h + src + dst + Bytes({next, 0}) + Be16(offset | (more ? 1 : 0)) + Be32(id) + payload;
}

inline QByteArray TcpHeader(uint16_t src, uint16_t dst, uint32_t seq, uint8_t flags) {
  return Be16(src) + Be16(dst) + Be32(seq) + Be32(0) + Bytes({0x50, flags}) + Be16(0xFFFF) + Be16(0) +
         Be16(0);
}

inline QByteArray UdpDatagram(uint16_t src, uint16_t dst, const QByteArray& payload) {
  return UdpHeader(src, dst, payload.size()) + payload;
}

inline EthernetReportPacket Packet(uint16_t type, const QByteArray& data, int32_t row, int64_t time_ps = 0,
                                   const QString& src = kMacA, const QString& dst = kMacB) {
  EthernetReportPacket p;
  p.src = src;
  p.dst = dst;
  p.ethertype = type;
  p.data = data;
  p.row = row;
  p.time_ps = time_ps ? time_ps : int64_t(row) * 1000;
  return p;
}

// The run's per-packet context of a decoded packet.
inline EthPacketContext Context(const EthernetReportPacket& packet, const EthFrameInfo& frame,
                                bool reassembled) {
  EthPacketContext c;
  c.packet = &packet;
  c.frame = &frame;
  c.reassembled = reassembled;
  c.length = reassembled ? packet.data.size() : packet.data.size() + 14;
  c.has_ip = frame.has_ipv4 || frame.has_ipv6;
  if (c.has_ip) {
    c.src_ip = frame.has_ipv4 ? frame.ipv4.src_text : frame.ipv6.src_text;
    c.dst_ip = frame.has_ipv4 ? frame.ipv4.dst_text : frame.ipv6.dst_text;
    c.is_udp = frame.has_udp;
    c.is_tcp = frame.has_tcp;
    c.src_port = c.is_tcp ? frame.tcp.src_port : c.is_udp ? frame.udp.src_port : 0;
    c.dst_port = c.is_tcp ? frame.tcp.dst_port : c.is_udp ? frame.udp.dst_port : 0;
    if (c.is_tcp || c.is_udp) {
      c.src_endpoint = EndpointText(c.src_ip, c.src_port);
      c.dst_endpoint = EndpointText(c.dst_ip, c.dst_port);
    }
  }
  return c;
}

// Feeds packets as the analysis run does for the steps built so far.
class AnalysisDriver {
 public:
  AnalysisDriver() : reassembler(&results), tcp(&results), conversations(&results) {}

  // Returns the reassembly result; `messages` gets the SOME/IP messages a
  // TCP segment completed.
  int Add(const EthernetReportPacket& packet, QVector<QByteArray>* messages = nullptr) {
    EthernetReportPacket out;
    IpFragmentInfo info;
    const int result = reassembler.AddPacket(packet, out, info);
    if (result != 0)
      conversations.AddFragment(packet, info.is_ipv6, info.src_address, info.dst_address,
                                packet.data.size() + 14);
    if (result == 1) return result;
    EthFrameInfo frame;
    frame.Decode(out.dst, out.src, out.ethertype, out.data);
    const EthPacketContext context = Context(out, frame, result == 2);
    bool someip_over_tcp = false;
    QVector<QByteArray> cut;
    if (context.is_tcp) {
      someip_over_tcp = tcp.IsSomeIpStream(context.src_endpoint, context.dst_endpoint);
      tcp.AddSegment(context, cut);
    }
    if (messages) *messages = cut;
    conversations.AddFrame(context, someip_over_tcp);
    return result;
  }
  void Finish() {
    reassembler.Finish();
    tcp.Finish();
  }

  EthRptResults results;
  IpReassembler reassembler;
  TcpStreamTracker tcp;
  ConversationTracker conversations;
};

}  // namespace ethtest
