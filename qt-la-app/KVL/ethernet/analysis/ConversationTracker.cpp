#include "ethernet/analysis/ConversationTracker.h"

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthProtocolClassification.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"

void ConversationTracker::AddConversation(const QString& type, const QString& source,
                                          const QString& destination, const QString& label, int64_t bytes,
                                          int32_t row, int64_t time_ps) {
  const bool reversed = destination < source;
  const QString& a = reversed ? destination : source;
  const QString& b = reversed ? source : destination;
  const QString key = type + QLatin1Char('|') + a + QLatin1Char('|') + b;
  auto found = conversations_.find(key);
  if (found == conversations_.end()) {
    EthConversation conversation;
    conversation.type = type;
    conversation.address_a = a;
    conversation.address_b = b;
    conversation.first_row = row;
    conversation.first_time_ps = time_ps;
    results_->conversations.push_back(conversation);
    found = conversations_.insert(key, int(results_->conversations.size() - 1));
  }
  EthConversation& c = results_->conversations[found.value()];
  if (reversed) {
    c.packets_b_to_a += 1;
    c.bytes_b_to_a += bytes;
  } else {
    c.packets_a_to_b += 1;
    c.bytes_a_to_b += bytes;
  }
  c.last_row = row;
  c.last_time_ps = time_ps;
  if (!label.isEmpty() && !c.protocols.contains(label) && c.protocols.size() < kMaxLabels)
    c.protocols << label;
  AddEndpoint(type, source, true, bytes, row);
  AddEndpoint(type, destination, false, bytes, row);
}

void ConversationTracker::AddEndpoint(const QString& type, const QString& address, bool is_sender,
                                      int64_t bytes, int32_t row) {
  const QString key = type + QLatin1Char('|') + address;
  auto found = endpoints_.find(key);
  if (found == endpoints_.end()) {
    EthEndpoint endpoint;
    endpoint.type = type;
    endpoint.address = address;
    endpoint.first_row = row;
    results_->endpoints.push_back(endpoint);
    found = endpoints_.insert(key, int(results_->endpoints.size() - 1));
  }
  EthEndpoint& e = results_->endpoints[found.value()];
  if (is_sender) {
    e.sent_packets += 1;
    e.sent_bytes += bytes;
  } else {
    e.received_packets += 1;
    e.received_bytes += bytes;
  }
}

void ConversationTracker::CountProtocolPath(const QStringList& names, int64_t bytes, int32_t row,
                                            int first_level) {
  QString path;
  for (int i = 0; i < names.size(); ++i) {
    if (i > 0) path += HierarchyPathSeparator();
    path += names[i];
    if (i < first_level) continue;
    EthProtocolHierarchyEntry& entry = results_->protocol_hierarchy[path];
    entry.packets += 1;
    entry.bytes += bytes;
    if (entry.first_row == 0) entry.first_row = row;
    entry.last_row = row;
  }
}

void ConversationTracker::AddFragment(const EthernetReportPacket& packet, bool is_ipv6, const QString& source,
                                      const QString& destination, int32_t length) {
  const QString ip = is_ipv6 ? QStringLiteral("IPv6") : QStringLiteral("IPv4");
  const QString label = QStringLiteral("IP Fragments");
  QStringList names{QStringLiteral("Ethernet")};
  if (packet.ethertype == 0x8100 || packet.ethertype == 0x88A8) names << QStringLiteral("VLAN");
  names << ip << label;
  CountProtocolPath(names, length, packet.row, 0);
  AddConversation(QStringLiteral("Ethernet"), packet.src, packet.dst, label, length, packet.row,
                  packet.time_ps);
  AddConversation(ip, source, destination, label, length, packet.row, packet.time_ps);
}

void ConversationTracker::AddFrame(const EthPacketContext& context, bool someip_over_tcp) {
  const EthFrameInfo& frame = *context.frame;
  const int32_t row = context.packet->row;
  const int64_t time = context.packet->time_ps;
  QStringList names = EthProtocolStack(frame);
  // A segment continuing a SOME/IP message carries no header of its own.
  if (someip_over_tcp && names.last() == QLatin1String("Data")) names.last() = QStringLiteral("SOME/IP");
  const QString label = names.last();
  int first_level = 0;
  if (context.reassembled) {
    for (int i = 0; i < names.size(); ++i) {
      if (names[i] == QLatin1String("IPv4") || names[i] == QLatin1String("IPv6")) {
        names.insert(i + 1, QStringLiteral("IP Fragments"));
        names.insert(i + 2, QStringLiteral("Reassembled"));
        first_level = i + 2;
        break;
      }
    }
  }
  CountProtocolPath(names, context.length, row, first_level);
  if (!context.reassembled)
    AddConversation(QStringLiteral("Ethernet"), frame.src, frame.dst, label, context.length, row, time);
  if (!context.has_ip) return;
  if (!context.reassembled)
    AddConversation(frame.has_ipv4 ? QStringLiteral("IPv4") : QStringLiteral("IPv6"), context.src_ip,
                    context.dst_ip, label, context.length, row, time);
  if (context.is_udp || context.is_tcp)
    AddConversation(context.is_tcp ? QStringLiteral("TCP") : QStringLiteral("UDP"), context.src_endpoint,
                    context.dst_endpoint, label, context.length, row, time);
}
