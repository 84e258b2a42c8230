#pragma once

// A text dump of an analysis result, one line per record, for the golden
// files of the analysis run.

#include "ethernet/analysis/EthRptResults.h"

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

namespace ethtest {

inline QString Flag(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

inline QString Line(std::initializer_list<QString> cells) {
  return QStringList(cells).join(QLatin1Char('\t'));
}

inline QString N(int64_t value) { return QString::number(value); }
inline QString U(uint64_t value) { return QString::number(value); }

inline QString DumpResults(const EthRptResults& r) {
  QStringList out;
  out << Line({"counts", N(r.packet_count), N(r.total_bytes), N(r.first_time_ps), N(r.last_time_ps),
               N(r.someip_message_count), N(r.someip_sd_message_count), N(r.someip_tp_segment_count),
               N(r.reassembled_datagrams)});
  for (const EthPacketRow& p : r.packet_rows)
    out << Line({"row", N(p.row), N(p.time_ps), N(p.length), p.source, p.destination, p.protocol, p.info,
                 p.protocol_path, N(p.highlight), N(p.expert_level)});
  for (auto it = r.protocol_hierarchy.cbegin(); it != r.protocol_hierarchy.cend(); ++it)
    out << Line({"hierarchy", QString(it.key()).replace(QChar(0x1F), QLatin1Char('/')), N(it.value().packets),
                 N(it.value().bytes), N(it.value().first_row), N(it.value().last_row)});
  for (const EthConversation& c : r.conversations)
    out << Line({"conversation", c.type, c.address_a, c.address_b, N(c.packets_a_to_b), N(c.packets_b_to_a),
                 N(c.bytes_a_to_b), N(c.bytes_b_to_a), N(c.first_row), N(c.last_row), c.protocols.join(',')});
  for (const EthEndpoint& e : r.endpoints)
    out << Line({"endpoint", e.type, e.address, N(e.sent_packets), N(e.sent_bytes), N(e.received_packets),
                 N(e.received_bytes), N(e.first_row)});
  for (const EthTransaction& t : r.transactions)
    out << Line({"transaction", t.protocol, t.client, t.server, t.detail, N(t.req_row), N(t.resp_row),
                 N(t.req_time_ps), N(t.resp_time_ps), t.status, Flag(t.problem)});
  for (const EthAvtpStream& s : r.avtp_streams)
    out << Line({"avtp", s.key, s.subtype_name, s.format, s.destination, N(s.packets), N(s.bytes),
                 N(s.lost_packets), N(s.repeated_packets), N(s.reordered_packets), N(s.first_row),
                 N(s.last_row), Flag(s.problem)});
  for (const EthIpDatagram& d : r.ip_datagrams)
    out << Line({"datagram", d.name, d.label, N(d.protocol), N(d.identification), N(d.fragment_count),
                 N(d.duplicate_count), N(d.first_row), N(d.last_row), N(d.expected_length),
                 N(d.assembled_bytes), d.status, Flag(d.problem)});
  for (const EthTcpStream& s : r.tcp_streams)
    out << Line({"tcp", s.key, s.label, N(s.first_row), N(s.last_row), N(s.segments), N(s.someip_messages),
                 N(s.retransmissions), N(s.out_of_order), N(s.bytes_in_order), N(s.lost_bytes), s.status,
                 Flag(s.problem)});
  for (const SomeIpTpMessage& m : r.someip_tp_messages)
    out << Line({"tp", m.endpoints, m.transport, N(m.service_id), N(m.method_id), N(m.client_id),
                 N(m.session_id), N(m.message_type), N(m.segments), N(m.duplicates), N(m.first_row),
                 N(m.last_row), N(m.total_length), N(m.received_bytes), m.status, Flag(m.problem),
                 QString::fromLatin1(QCryptographicHash::hash(m.payload, QCryptographicHash::Md5).toHex())});
  for (const SomeIpMethodStats& s : r.someip_method_stats)
    out << Line({"method",
                 N(s.service_id),
                 N(s.method_id),
                 N(s.requests),
                 N(s.fire_and_forget),
                 N(s.ok_responses),
                 N(s.error_responses),
                 N(s.no_responses),
                 N(s.orphan_responses),
                 N(s.notifications),
                 N(s.notes),
                 U(s.latency_sum_ps),
                 U(s.latency_min_ps),
                 U(s.latency_max_ps),
                 N(s.latency_count),
                 N(s.first_row),
                 U(s.interval_sum_ps),
                 U(s.interval_min_ps),
                 U(s.interval_max_ps),
                 N(s.interval_count)});
  for (const SomeIpSdService& s : r.sd_services)
    out << Line({"sd-service", s.entry_kind, s.sender, N(s.service_id), N(s.instance_id), N(s.major_version),
                 U(s.minor_version), U(s.ttl), s.endpoints, N(s.entries), N(s.first_row), N(s.last_row),
                 s.status, Flag(s.problem)});
  for (const SomeIpSdSubscription& s : r.sd_subscriptions)
    out << Line({"sd-subscription", s.subscriber, s.publisher, N(s.service_id), N(s.instance_id),
                 N(s.major_version), N(s.eventgroup_id), N(s.counter), U(s.ttl), N(s.first_row),
                 N(s.last_row), s.status, Flag(s.problem)});
  for (const EthExpertItem& e : r.expert_items)
    out << Line({"expert", e.group, e.severity, e.subject, e.summary, N(e.row), N(e.time_ps)});
  return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace ethtest
