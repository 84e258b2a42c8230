#include "ethernet/analysis/SomeIpAnalyzer.h"

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/dissect/SomeIpMessage.h"

#include <QHash>

#include <algorithm>

SomeIpAnalyzer::SomeIpAnalyzer(EthRptResults* results)
    : segment_hash([](const QByteArray& bytes) { return int32_t(qHash(bytes, 0)); }), results_(results) {}

void SomeIpAnalyzer::AnalyzeMessages(const EthPacketContext& context,
                                     const QVector<SomeIpMessage>& messages) {
  const EthernetReportPacket& packet = *context.packet;
  for (const SomeIpMessage& message : messages) {
    ++results_->someip_message_count;
    const QString group = message.is_sd ? QStringLiteral("SOME/IP-SD") : QStringLiteral("SOME/IP");
    const QString subject = context.src_endpoint + QStringLiteral(" -> ") + context.dst_endpoint;
    for (const QString& note : message.notes)
      results_->AddExpertItem(group, QStringLiteral("Warning"), subject,
                              QStringLiteral("%1 / %2: %3")
                                  .arg(FormatHex16(message.service_id), FormatHex16(message.method_id), note),
                              packet.row, packet.time_ps);
    if (message.is_sd)
      AnalyzeSd(context, message);
    else if (!message.has_tp || ReassembleTp(context, message))
      TrackRequestResponse(context, message);
  }
}

void SomeIpAnalyzer::Finish(uint64_t end_time_ps) {
  FinishTp();
  FinishPendingRequests();
  std::stable_sort(results_->someip_method_stats.begin(), results_->someip_method_stats.end(),
                   [](const SomeIpMethodStats& a, const SomeIpMethodStats& b) {
                     if (a.service_id != b.service_id) return a.service_id < b.service_id;
                     return a.method_id < b.method_id;
                   });
  stats_index_.clear();
  FinishSd(end_time_ps);
}

void SomeIpAnalyzer::FinishPendingRequests() {
  for (const auto& [key, index] : pending_requests_) {
    const EthTransaction& t = results_->transactions[index];
    NoResponse(index, QStringLiteral("No response"), t.detail + QStringLiteral(": no response"));
  }
  pending_requests_.clear();
}
