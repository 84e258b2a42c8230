#pragma once

// A SOME/IP analyzer fed with message records as the frames would carry
// them, for the pairing, service-discovery and TP tests.

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/analysis/SomeIpAnalyzer.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/dissect/SomeIpMessage.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>

namespace ethtest {

// Source and destination of a frame.
struct Hop {
  const char* src = "10.0.0.1";
  uint16_t sport = 30501;
  const char* dst = "10.0.0.2";
  uint16_t dport = 30502;
  bool tcp = false;
};

inline Hop Reverse(const Hop& hop) { return {hop.dst, hop.dport, hop.src, hop.sport, hop.tcp}; }

inline SomeIpMessage Msg(uint16_t service, uint16_t method, uint8_t type, uint16_t client = 1,
                         uint16_t session = 1, uint8_t interface_version = 1, uint8_t code = 0) {
  SomeIpMessage m;
  m.service_id = service;
  m.method_id = method;
  m.message_id = uint32_t(service) << 16 | method;
  m.client_id = client;
  m.session_id = session;
  m.request_id = uint32_t(client) << 16 | session;
  m.interface_version = interface_version;
  m.protocol_version = 1;
  m.message_type = type;
  m.return_code = code;
  m.length = 8;
  return m;
}

// One SOME/IP-TP segment of a request (or of `type`) with its payload.
inline SomeIpMessage Tp(uint32_t offset, bool more, const QByteArray& bytes, uint8_t type = 0x00,
                        uint16_t session = 1) {
  SomeIpMessage m = Msg(0x4711, 0x0001, uint8_t(type | 0x20), 1, session);
  m.has_tp = true;
  m.tp_offset = offset;
  m.tp_more = more;
  m.payload = bytes;
  m.length = uint32_t(12 + bytes.size());
  return m;
}

inline SomeIpSdEntry Entry(uint8_t type, uint16_t service, uint32_t ttl, uint32_t last_word = 0,
                           uint16_t instance = 1) {
  SomeIpSdEntry e;
  e.type = type;
  e.service_id = service;
  e.instance_id = instance;
  e.major_version = 1;
  e.ttl = ttl;
  e.minor_version = last_word;
  return e;
}

inline SomeIpMessage Sd(uint16_t session, bool reboot, const QVector<SomeIpSdEntry>& entries = {}) {
  SomeIpMessage m = Msg(0xFFFF, 0x8100, 0x02, 0, session);
  m.is_sd = true;
  m.sd_flags = reboot ? 0xC0 : 0x40;
  m.entries = entries;
  return m;
}

class SomeIpAnalysisTest : public ::testing::Test {
 protected:
  // Feeds one frame's messages at `time_ps`; rows count up from 1.
  void Send(const Hop& hop, const QVector<SomeIpMessage>& messages, int64_t time_ps = 0) {
    EthernetReportPacket& packet = packets_.emplace_back();
    packet.row = int32_t(packets_.size());
    packet.time_ps = time_ps ? time_ps : int64_t(packet.row) * 1000000;
    EthPacketContext context;
    context.packet = &packet;
    context.has_ip = true;
    context.src_ip = QString::fromLatin1(hop.src);
    context.dst_ip = QString::fromLatin1(hop.dst);
    context.is_tcp = hop.tcp;
    context.is_udp = !hop.tcp;
    context.src_port = hop.sport;
    context.dst_port = hop.dport;
    context.src_endpoint = EndpointText(context.src_ip, hop.sport);
    context.dst_endpoint = EndpointText(context.dst_ip, hop.dport);
    analyzer.AnalyzeMessages(context, messages);
  }
  void Send(const Hop& hop, const SomeIpMessage& message, int64_t time_ps = 0) {
    Send(hop, QVector<SomeIpMessage>{message}, time_ps);
  }
  int64_t LastTime() const { return packets_.empty() ? 0 : packets_.back().time_ps; }

  // "severity|summary" of every expert item, in order.
  QStringList Items() const {
    QStringList out;
    for (const EthExpertItem& item : results.expert_items)
      out << item.severity + QLatin1Char('|') + item.summary;
    return out;
  }

  EthRptResults results;
  SomeIpAnalyzer analyzer{&results};

 private:
  std::deque<EthernetReportPacket> packets_;
};

}  // namespace ethtest
