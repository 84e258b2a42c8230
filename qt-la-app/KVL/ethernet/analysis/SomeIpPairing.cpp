// Request/response pairing, notification intervals and method statistics of
// the SOME/IP analyzer.

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/analysis/SomeIpAnalyzer.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/dissect/SomeIpMessage.h"

namespace {

QString TransportText(const EthPacketContext& context) {
  return context.is_tcp ? QStringLiteral("TCP") : QStringLiteral("UDP");
}

QString RequestKey(const QString& transport, const QString& from, const QString& to, const SomeIpMessage& m) {
  return QStringLiteral("%1|%2|%3|").arg(transport, from, to) + QStringLiteral("%1|%2|%3|%4|%5")
                                                                    .arg(m.service_id)
                                                                    .arg(m.method_id)
                                                                    .arg(m.client_id)
                                                                    .arg(m.session_id)
                                                                    .arg(m.interface_version);
}

void AddSample(uint64_t value, uint64_t& sum, uint64_t& min, uint64_t& max, int32_t& count) {
  sum += value;
  if (count == 0 || value < min) min = value;
  if (value > max) max = value;
  ++count;
}

}  // namespace

QString SomeIpTransactionText(const QString& transport, uint16_t service_id, uint16_t method_id,
                              uint16_t client_id, uint16_t session_id, uint8_t interface_version) {
  return QStringLiteral("%1 %2 / %3, client %4, session %5, interface ")
             .arg(transport, SomeIpServiceText(service_id), SomeIpMethodText(service_id, method_id),
                  FormatHex16(client_id), FormatHex16(session_id)) +
         QString::number(interface_version);
}

SomeIpMethodStats& SomeIpAnalyzer::MethodStats(uint16_t service_id, uint16_t method_id) {
  const int32_t key = int32_t(service_id) * 65536 + method_id;
  auto found = stats_index_.find(key);
  if (found == stats_index_.end()) {
    SomeIpMethodStats stats;
    stats.service_id = service_id;
    stats.method_id = method_id;
    results_->someip_method_stats.push_back(stats);
    found = stats_index_.emplace(key, results_->someip_method_stats.size() - 1).first;
  }
  return results_->someip_method_stats[found->second];
}

void SomeIpAnalyzer::NoResponse(int32_t index, const QString& status, const QString& summary) {
  EthTransaction& t = results_->transactions[index];
  t.status = status;
  t.problem = true;
  MethodStats(tx_service_[index], tx_method_[index]).no_responses++;
  results_->AddExpertItem(QStringLiteral("SOME/IP"), QStringLiteral("Warning"),
                          t.client + QStringLiteral(" -> ") + t.server, summary, t.req_row, t.req_time_ps);
}

void SomeIpAnalyzer::TrackRequestResponse(const EthPacketContext& context, const SomeIpMessage& message) {
  const EthernetReportPacket& packet = *context.packet;
  const QString transport = TransportText(context);
  {
    SomeIpMethodStats& stats = MethodStats(message.service_id, message.method_id);
    if (stats.first_row == 0) stats.first_row = packet.row;
    stats.notes += message.notes.size();
  }
  const uint8_t kind = message.message_type & ~0x20;
  const QString detail =
      SomeIpTransactionText(transport, message.service_id, message.method_id, message.client_id,
                            message.session_id, message.interface_version);

  if (kind == 0x00) {
    MethodStats(message.service_id, message.method_id).requests++;
    const QString key = RequestKey(transport, context.src_endpoint, context.dst_endpoint, message);
    auto earlier = pending_requests_.find(key);
    if (earlier != pending_requests_.end()) {
      const int32_t index = earlier->second;
      const QString status = QStringLiteral("No response (Request ID reused by a later request)");
      NoResponse(index, status, QStringLiteral("%1: %2").arg(results_->transactions[index].detail, status));
      pending_requests_.erase(earlier);
    }
    EthTransaction t;
    t.protocol = QStringLiteral("SOME/IP");
    t.client = context.src_endpoint;
    t.server = context.dst_endpoint;
    t.detail = detail;
    t.req_row = packet.row;
    t.req_time_ps = packet.time_ps;
    t.status = QStringLiteral("Waiting");
    const int32_t index = results_->AddTransaction(t);
    pending_requests_[key] = index;
    tx_service_[index] = message.service_id;
    tx_method_[index] = message.method_id;
  } else if (kind == 0x01) {
    MethodStats(message.service_id, message.method_id).fire_and_forget++;
  } else if (kind == 0x02) {
    SomeIpMethodStats& stats = MethodStats(message.service_id, message.method_id);
    stats.notifications++;
    const QString key =
        QStringLiteral("%1|%2|%3").arg(message.service_id).arg(message.method_id).arg(context.src_endpoint);
    const uint64_t now = uint64_t(packet.time_ps);
    auto last = last_notification_.find(key);
    if (last == last_notification_.end()) {
      last_notification_.emplace(key, now);
    } else {
      AddSample(now - last->second, stats.interval_sum_ps, stats.interval_min_ps, stats.interval_max_ps,
                stats.interval_count);
      last->second = now;
    }
  } else if (kind == 0x80 || kind == 0x81) {
    const QString key = RequestKey(transport, context.dst_endpoint, context.src_endpoint, message);
    const bool failed = kind == 0x81 || message.return_code != 0;
    const QString status =
        kind == 0x81 ? QStringLiteral("ERROR response, return code %1").arg(FormatHex8(message.return_code))
        : failed     ? QStringLiteral("Response with return code %1").arg(FormatHex8(message.return_code))
                     : QStringLiteral("OK");
    const QString subject = context.src_endpoint + QStringLiteral(" -> ") + context.dst_endpoint;
    auto pending = pending_requests_.find(key);
    if (pending == pending_requests_.end()) {
      EthTransaction t;
      t.protocol = QStringLiteral("SOME/IP");
      t.client = context.dst_endpoint;
      t.server = context.src_endpoint;
      t.detail = detail;
      t.resp_row = packet.row;
      t.resp_time_ps = packet.time_ps;
      t.status = QStringLiteral("Orphan response (no matching request captured): ") + status;
      t.problem = true;
      results_->AddTransaction(t);
      MethodStats(message.service_id, message.method_id).orphan_responses++;
      results_->AddExpertItem(QStringLiteral("SOME/IP"), QStringLiteral("Info"), subject,
                              detail + QStringLiteral(": response without a captured request"), packet.row,
                              packet.time_ps);
      return;
    }
    EthTransaction& t = results_->transactions[pending->second];
    t.resp_row = packet.row;
    t.resp_time_ps = packet.time_ps;
    t.status = status;
    t.problem = failed;
    SomeIpMethodStats& stats = MethodStats(message.service_id, message.method_id);
    if (failed)
      stats.error_responses++;
    else
      stats.ok_responses++;
    AddSample(uint64_t(t.resp_time_ps) - uint64_t(t.req_time_ps), stats.latency_sum_ps, stats.latency_min_ps,
              stats.latency_max_ps, stats.latency_count);
    if (failed)
      results_->AddExpertItem(QStringLiteral("SOME/IP"),
                              kind == 0x81 ? QStringLiteral("Error") : QStringLiteral("Warning"), subject,
                              QStringLiteral("%1: %2").arg(t.detail, status), packet.row, packet.time_ps);
    pending_requests_.erase(pending);
  }
}
