#include "ethernet/analysis/EthTransactionTracker.h"

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/analysis/EthTransactionTexts.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"

namespace {

const uint8_t* Bytes(const QByteArray& data) { return reinterpret_cast<const uint8_t*>(data.constData()); }

uint32_t Be16(const QByteArray& data, int at) {
  const uint8_t* b = Bytes(data) + at;
  return uint32_t(b[0]) << 8 | b[1];
}

uint32_t Be32(const QByteArray& data, int at) { return Be16(data, at) << 16 | Be16(data, at + 2); }

QString Hex(uint32_t value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

EthTransaction Opened(const QString& protocol, const QString& client, const QString& server,
                      const QString& detail, const EthernetReportPacket& packet, const QString& status) {
  EthTransaction t;
  t.protocol = protocol;
  t.client = client;
  t.server = server;
  t.detail = detail;
  t.req_row = packet.row;
  t.req_time_ps = packet.time_ps;
  t.status = status;
  return t;
}

// An answer whose request was not captured.
EthTransaction Unasked(const QString& protocol, const QString& client, const QString& server,
                       const QString& detail, const EthernetReportPacket& packet, const QString& status) {
  EthTransaction t;
  t.protocol = protocol;
  t.client = client;
  t.server = server;
  t.detail = detail;
  t.resp_row = packet.row;
  t.resp_time_ps = packet.time_ps;
  t.status = status;
  return t;
}

}  // namespace

void EthTransactionTracker::OnPacket(const EthPacketContext& context) {
  if (!context.packet || !context.frame) return;
  const EthernetReportPacket& packet = *context.packet;
  const EthFrameInfo& frame = *context.frame;
  const QByteArray& data = packet.data;
  uint32_t type = packet.ethertype;
  int link = 0;
  if ((type == 0x8100 || type == 0x88A8) && data.size() >= 4) {
    type = Be16(data, 2);
    link = 4;
  }
  if (type == 0x0806) {
    OnArp(context, data, link);
    return;
  }
  if (!context.has_ip || data.size() <= link) return;
  const bool ipv4 = frame.has_ipv4;
  const uint8_t protocol = ipv4 ? frame.ipv4.protocol : frame.ipv6.upper_protocol;
  const bool later_fragment = ipv4 ? frame.ipv4.fragment_offset != 0 : frame.ipv6.later_fragment;
  if (!later_fragment) {
    if (protocol == 1 && ipv4) {
      OnIcmpEcho(context, data, link + 4 * (Bytes(data)[link] & 0x0F), false);
      return;
    }
    if (protocol == 58 && frame.has_ipv6) {
      OnIcmpEcho(context, data, link + 40 + frame.ipv6.ext_headers_length, true);
      return;
    }
  }
  if (context.is_udp && frame.payload_offset >= 0 && frame.payload_length > 0 &&
      int64_t(frame.payload_offset) + frame.payload_length <= data.size()) {
    if (context.src_port == 53 || context.dst_port == 53)
      OnDns(context, data, frame.payload_offset, frame.payload_length);
    else if (context.src_port == 67 || context.src_port == 68 || context.dst_port == 67 ||
             context.dst_port == 68)
      OnDhcp(context, data, frame.payload_offset, frame.payload_length);
  }
}

void EthTransactionTracker::OnArp(const EthPacketContext& context, const QByteArray& data, int o) {
  if (o < 0 || data.size() < o + 28 || Be16(data, o) != 1 || Be16(data, o + 2) != 0x0800) return;
  const EthernetReportPacket& packet = *context.packet;
  const uint8_t* b = Bytes(data) + o;
  const uint32_t opcode = Be16(data, o + 6);
  const QString sender_mac = MacText(b + 8);
  const QString sender_ip = Ipv4Text(b + 14);
  const QString target_ip = Ipv4Text(b + 24);
  const QString sender = sender_ip + QStringLiteral(" (") + sender_mac + QLatin1Char(')');

  // A probe from 0.0.0.0 claims no address.
  if (sender_ip != QLatin1String("0.0.0.0")) {
    auto known = arp_table_.find(sender_ip);
    if (known != arp_table_.end() && known->second != sender_mac)
      results_->AddExpertItem(
          QStringLiteral("ARP"), QStringLiteral("Warning"), sender_ip,
          QStringLiteral("IP address %1 claimed by %2, earlier by %3 (address conflict or a changed device)")
              .arg(sender_ip, sender_mac, known->second),
          packet.row, packet.time_ps);
    arp_table_[sender_ip] = sender_mac;
  }

  if (opcode == 1 && sender_ip == target_ip) {
    results_->AddTransaction(Opened(QStringLiteral("ARP"), sender, QString(),
                                    QStringLiteral("Announcement of %1").arg(sender_ip), packet,
                                    QStringLiteral("Gratuitous ARP (no answer expected)")));
  } else if (opcode == 1) {
    const int index = results_->AddTransaction(Opened(
        QStringLiteral("ARP"), sender, target_ip,
        QStringLiteral("Who has %1? Tell %2").arg(target_ip, sender_ip), packet, QStringLiteral("Waiting")));
    created_.push_back(index);
    // A repeated key takes the new index; the older request stays open and
    // is reported unanswered at the end.
    arp_pending_[sender_ip + QLatin1Char('|') + target_ip] = index;
  } else if (opcode == 2) {
    auto found = arp_pending_.find(target_ip + QLatin1Char('|') + sender_ip);
    if (found != arp_pending_.end()) {
      EthTransaction& t = results_->transactions[found->second];
      t.server = sender;
      t.resp_row = packet.row;
      t.resp_time_ps = packet.time_ps;
      t.status = QStringLiteral("Answered: %1 is at %2").arg(sender_ip, sender_mac);
      arp_pending_.erase(found);
    } else {
      results_->AddTransaction(Unasked(QStringLiteral("ARP"), target_ip, sender,
                                       QStringLiteral("%1 is at %2").arg(sender_ip, sender_mac), packet,
                                       QStringLiteral("Reply without a captured request")));
    }
  }
}

void EthTransactionTracker::OnDhcp(const EthPacketContext& context, const QByteArray& data, int o, int n) {
  if (o < 0 || n < 240 || int64_t(o) + n > data.size() || Be32(data, o + 236) != 0x63825363) return;
  const EthernetReportPacket& packet = *context.packet;
  const uint8_t* b = Bytes(data);
  const uint32_t xid = Be32(data, o + 4);

  uint32_t type = 0;
  const int end = o + n;
  int p = o + 240;
  while (p < end) {
    const uint8_t code = b[p];
    if (code == 0) {
      ++p;
      continue;
    }
    if (code == 255 || p + 1 >= end) break;
    const int length = b[p + 1];
    if (code == 53 && length >= 1 && p + 2 < end) type = b[p + 2];
    p += 2 + length;
  }

  auto known = dhcp_by_xid_.find(xid);
  if (known == dhcp_by_xid_.end()) {
    EthTransaction opened;
    opened.protocol = QStringLiteral("DHCP");
    opened.client = MacText(b + o + 28);
    opened.req_row = packet.row;
    opened.req_time_ps = packet.time_ps;
    const int index = results_->AddTransaction(opened);
    created_.push_back(index);
    known = dhcp_by_xid_.emplace(xid, index).first;
  }
  EthTransaction& t = results_->transactions[known->second];
  t.detail += t.detail.isEmpty() ? QStringLiteral("xid 0x%1: ").arg(Hex(xid, 8)) : QStringLiteral(" -> ");
  t.detail += DhcpMessageTypeText(type);
  if (type == 2 || type == 5 || type == 6) {
    t.server = context.src_ip;
    t.resp_row = packet.row;
    t.resp_time_ps = packet.time_ps;
  }
  if (type == 5)
    t.status = QStringLiteral("Address %1 assigned").arg(Ipv4Text(b + o + 16));
  else if (type == 6)
    t.status = QStringLiteral("Refused (NAK)");
  else
    t.status = QStringLiteral("In progress");
  t.problem = type == 6;
  if (type == 6)
    results_->AddExpertItem(QStringLiteral("DHCP"), QStringLiteral("Warning"), t.client,
                            QStringLiteral("%1: the server refused (NAK)").arg(t.detail), packet.row,
                            packet.time_ps);
}

void EthTransactionTracker::OnDns(const EthPacketContext& context, const QByteArray& data, int o, int n) {
  if (o < 0 || n < 12 || int64_t(o) + n > data.size()) return;
  const EthernetReportPacket& packet = *context.packet;
  const uint32_t id = Be16(data, o);
  const uint32_t flags = Be16(data, o + 2);
  const QString question = DnsQuestionText(data, o, o + n) + QStringLiteral(" (id 0x%1)").arg(Hex(id, 4));
  const QString id_text = QString::number(id);

  if (!(flags & 0x8000)) {
    const int index =
        results_->AddTransaction(Opened(QStringLiteral("DNS"), context.src_endpoint, context.dst_endpoint,
                                        question, packet, QStringLiteral("Waiting")));
    created_.push_back(index);
    dns_pending_[QStringLiteral("%1|%2|%3").arg(context.src_endpoint, context.dst_endpoint, id_text)] = index;
    return;
  }
  const uint32_t rcode = flags & 0x000F;
  const QString answer =
      rcode != 0 ? DnsRcodeText(rcode) : QStringLiteral("OK, %1 answer(s)").arg(Be16(data, o + 6));
  auto found =
      dns_pending_.find(QStringLiteral("%1|%2|%3").arg(context.dst_endpoint, context.src_endpoint, id_text));
  if (found != dns_pending_.end()) {
    EthTransaction& t = results_->transactions[found->second];
    t.resp_row = packet.row;
    t.resp_time_ps = packet.time_ps;
    t.status = answer;
    t.problem = rcode != 0;
    if (rcode != 0)
      results_->AddExpertItem(QStringLiteral("DNS"), QStringLiteral("Warning"),
                              context.dst_endpoint + QStringLiteral(" -> ") + context.src_endpoint,
                              QStringLiteral("%1: %2").arg(t.detail, answer), packet.row, packet.time_ps);
    dns_pending_.erase(found);
  } else {
    EthTransaction t = Unasked(QStringLiteral("DNS"), context.dst_endpoint, context.src_endpoint, question,
                               packet, QStringLiteral("Response without a captured query: ") + answer);
    t.problem = rcode != 0;
    results_->AddTransaction(t);
  }
}

void EthTransactionTracker::OnIcmpEcho(const EthPacketContext& context, const QByteArray& data, int o,
                                       bool is_ipv6) {
  if (o < 0 || data.size() < o + 8) return;
  const EthernetReportPacket& packet = *context.packet;
  const uint8_t type = Bytes(data)[o];
  const bool request = type == (is_ipv6 ? 128 : 8);
  const bool reply = type == (is_ipv6 ? 129 : 0);
  if (!request && !reply) return;
  const uint32_t identifier = Be16(data, o + 4);
  const uint32_t sequence = Be16(data, o + 6);
  const QString protocol = is_ipv6 ? QStringLiteral("ICMPv6 Echo") : QStringLiteral("ICMP Echo");
  const QString detail = QStringLiteral("id 0x%1, seq %2").arg(Hex(identifier, 4)).arg(sequence);
  const QString ids = QString::number(identifier) + QLatin1Char('|') + QString::number(sequence);

  if (request) {
    const int index = results_->AddTransaction(
        Opened(protocol, context.src_ip, context.dst_ip, detail, packet, QStringLiteral("Waiting")));
    created_.push_back(index);
    icmp_pending_[context.src_ip + QLatin1Char('|') + context.dst_ip + QLatin1Char('|') + ids] = index;
    return;
  }
  auto found =
      icmp_pending_.find(context.dst_ip + QLatin1Char('|') + context.src_ip + QLatin1Char('|') + ids);
  if (found != icmp_pending_.end()) {
    EthTransaction& t = results_->transactions[found->second];
    t.resp_row = packet.row;
    t.resp_time_ps = packet.time_ps;
    t.status = QStringLiteral("Echo reply received");
    icmp_pending_.erase(found);
  } else {
    results_->AddTransaction(Unasked(protocol, context.dst_ip, context.src_ip, detail, packet,
                                     QStringLiteral("Reply without a captured request")));
  }
}

void EthTransactionTracker::Finish() {
  for (int index : created_) {
    EthTransaction& t = results_->transactions[index];
    QString status;
    if (t.status == QLatin1String("Waiting"))
      status =
          t.protocol == QLatin1String("ARP") ? QStringLiteral("No reply") : QStringLiteral("No response");
    else if (t.status == QLatin1String("In progress"))
      status = QStringLiteral("Incomplete (no ACK / NAK captured)");
    else
      continue;
    t.status = status;
    t.problem = true;
    const QString subject = t.server.isEmpty() ? t.client : t.client + QStringLiteral(" -> ") + t.server;
    results_->AddExpertItem(t.protocol, QStringLiteral("Warning"), subject,
                            QStringLiteral("%1: %2").arg(t.detail, status), t.req_row, t.req_time_ps);
  }
}
