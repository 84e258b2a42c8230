// Service discovery of the SOME/IP analyzer: session and reboot tracking per
// sender -> receiver pair, offered and searched services, eventgroup
// subscriptions, and their checks at the end of the capture.

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/analysis/SomeIpAnalyzer.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/dissect/SomeIpMessage.h"

#include <QStringList>

namespace {

const QString kGroup = QStringLiteral("SOME/IP-SD");
const QString kExpired = QStringLiteral("Expired (TTL ran out before the capture ended)");
constexpr uint32_t kTtlForever = 0xFFFFFF;

bool Expired(uint32_t ttl, uint64_t last_time_ps, uint64_t end_time_ps) {
  return ttl != kTtlForever && end_time_ps - last_time_ps > uint64_t(ttl) * 1000000000000ULL;
}

bool IsSubscribed(const QString& status) {
  return status.startsWith(QLatin1String("Subscribed")) || status == QLatin1String("Acknowledged");
}

QString EndSeverity(const QString& status) {
  return status.startsWith(QLatin1String("Invalidated")) ? QStringLiteral("Info") : QStringLiteral("Warning");
}

}  // namespace

QString SomeIpSdEndpointsText(const SomeIpMessage& message, const SomeIpSdEntry& entry) {
  QStringList texts;
  const int runs[2][2] = {{entry.index1, entry.count1}, {entry.index2, entry.count2}};
  for (const auto& run : runs) {
    for (int i = run[0]; i < run[0] + run[1] && i < message.options.size(); ++i) {
      const SomeIpSdOption& option = message.options[i];
      if ((option.type != 0x04 && option.type != 0x06) || option.value.isEmpty()) continue;
      const QString text = option.name + QLatin1Char(' ') + option.value;
      if (!texts.contains(text)) texts << text;
    }
  }
  return texts.join(QStringLiteral("; "));
}

void SomeIpAnalyzer::AnalyzeSd(const EthPacketContext& context, const SomeIpMessage& message) {
  TrackSdSession(context, message);
  for (const SomeIpSdEntry& entry : message.entries) ApplySdEntry(context, message, entry);
}

void SomeIpAnalyzer::TrackSdSession(const EthPacketContext& context, const SomeIpMessage& message) {
  const EthernetReportPacket& packet = *context.packet;
  ++results_->someip_sd_message_count;
  const QString pair = context.src_ip + QStringLiteral(" -> ") + context.dst_ip;
  SomeIpSdPairState& state = sd_pairs_[pair];
  const uint16_t s = message.session_id;
  const bool r = (message.sd_flags & 0x80) != 0;
  auto item = [&](const QString& severity, const QString& summary) {
    results_->AddExpertItem(kGroup, severity, pair, summary, packet.row, packet.time_ps);
  };

  QString reboot;
  if (state.seen) {
    const uint16_t last = state.last_session_id;
    if (!state.last_reboot && r) {
      reboot = QStringLiteral("Reboot flag changed 0 -> 1");
    } else if (state.last_reboot && r && s <= last) {
      reboot =
          QStringLiteral("Session ID restarted (%1 -> %2) while the Reboot flag is set").arg(last).arg(s);
    } else {
      // The Session ID skips 0 when it wraps.
      const uint16_t expected = last == 0xFFFF ? 1 : uint16_t(last + 1);
      if (s != expected) {
        if (!state.last_reboot && !r && s <= last)
          item(QStringLiteral("Warning"),
               QStringLiteral("Session ID went backwards (%1 -> %2) without the Reboot flag")
                   .arg(last)
                   .arg(s));
        else
          item(QStringLiteral("Info"),
               QStringLiteral("Session ID jumped %1 -> %2: %3 SD message(s) of this pair "
                              "not captured")
                   .arg(last)
                   .arg(s)
                   .arg(uint16_t(s - expected)));
      }
      if (state.last_reboot && !r && !(last == 0xFFFF && s == 1))
        item(QStringLiteral("Warning"),
             QStringLiteral("Reboot flag cleared before the Session ID wrapped (Session ID %1 -> %2)")
                 .arg(last)
                 .arg(s));
    }
  }

  if (!reboot.isEmpty()) {
    item(QStringLiteral("Info"), QStringLiteral("Reboot of %1 detected: %2").arg(context.src_ip, reboot));
    for (SomeIpSdService& service : results_->sd_services) {
      if (service.sender == context.src_ip &&
          (service.status == QLatin1String("Offered") || service.status == QLatin1String("Finding"))) {
        service.status = QStringLiteral("Invalidated (sender rebooted)");
        service.problem = true;
      }
    }
    for (SomeIpSdSubscription& subscription : results_->sd_subscriptions) {
      if (subscription.subscriber == context.src_ip && IsSubscribed(subscription.status)) {
        subscription.status = QStringLiteral("Invalidated (subscriber rebooted)");
        subscription.problem = true;
      }
    }
  }
  state.seen = true;
  state.last_session_id = s;
  state.last_reboot = r;
}

void SomeIpAnalyzer::ApplySdEntry(const EthPacketContext& context, const SomeIpMessage& message,
                                  const SomeIpSdEntry& entry) {
  const EthernetReportPacket& packet = *context.packet;
  if (entry.type == 0 || entry.type == 1) {
    const bool offer = entry.type == 1;
    const QString kind = offer ? QStringLiteral("Offer") : QStringLiteral("Find");
    const QString key =
        QStringLiteral("%1|%2|").arg(kind, context.src_ip) +
        QStringLiteral("%1|%2|%3").arg(entry.service_id).arg(entry.instance_id).arg(entry.major_version);
    auto found = sd_service_index_.find(key);
    if (found == sd_service_index_.end()) {
      SomeIpSdService record;
      record.entry_kind = kind;
      record.sender = context.src_ip;
      record.service_id = entry.service_id;
      record.instance_id = entry.instance_id;
      record.major_version = entry.major_version;
      record.first_row = packet.row;
      record.first_time_ps = uint64_t(packet.time_ps);
      results_->sd_services.push_back(record);
      found = sd_service_index_.emplace(key, results_->sd_services.size() - 1).first;
    }
    SomeIpSdService& service = results_->sd_services[found->second];
    service.minor_version = entry.minor_version;
    service.ttl = entry.ttl;
    service.entries++;
    service.last_row = packet.row;
    service.last_time_ps = uint64_t(packet.time_ps);
    if (offer) {
      const QString endpoints = SomeIpSdEndpointsText(message, entry);
      if (!endpoints.isEmpty()) service.endpoints = endpoints;
    }
    service.problem = false;
    if (offer)
      service.status = entry.ttl != 0 ? QStringLiteral("Offered") : QStringLiteral("Stopped");
    else
      service.status = entry.ttl != 0 ? QStringLiteral("Finding") : QStringLiteral("Find stopped");
    return;
  }
  if (entry.type != 6 && entry.type != 7) return;
  const bool ack = entry.type == 7;
  const QString subscriber = ack ? context.dst_ip : context.src_ip;
  const uint16_t eventgroup = uint16_t(entry.minor_version & 0xFFFF);
  const uint8_t counter = uint8_t((entry.minor_version >> 16) & 0x0F);
  const QString key = subscriber + QStringLiteral("|%1|%2|%3|%4|%5")
                                       .arg(entry.service_id)
                                       .arg(entry.instance_id)
                                       .arg(entry.major_version)
                                       .arg(eventgroup)
                                       .arg(counter);
  auto found = sd_subscription_index_.find(key);
  if (found == sd_subscription_index_.end()) {
    SomeIpSdSubscription record;
    record.subscriber = subscriber;
    record.service_id = entry.service_id;
    record.instance_id = entry.instance_id;
    record.major_version = entry.major_version;
    record.eventgroup_id = eventgroup;
    record.counter = counter;
    record.first_row = packet.row;
    record.first_time_ps = uint64_t(packet.time_ps);
    results_->sd_subscriptions.push_back(record);
    found = sd_subscription_index_.emplace(key, results_->sd_subscriptions.size() - 1).first;
  }
  SomeIpSdSubscription& subscription = results_->sd_subscriptions[found->second];
  subscription.ttl = entry.ttl;
  subscription.last_row = packet.row;
  subscription.last_time_ps = uint64_t(packet.time_ps);
  if (ack) {
    subscription.publisher = context.src_ip;
    subscription.status = entry.ttl != 0 ? QStringLiteral("Acknowledged") : QStringLiteral("Rejected (NACK)");
    subscription.problem = entry.ttl == 0;
  } else {
    subscription.status =
        entry.ttl != 0 ? QStringLiteral("Subscribed (waiting for Ack)") : QStringLiteral("Stopped");
    subscription.problem = false;
  }
}

void SomeIpAnalyzer::FinishSd(uint64_t end_time_ps) {
  for (SomeIpSdService& service : results_->sd_services) {
    if ((service.status == QLatin1String("Offered") || service.status == QLatin1String("Finding")) &&
        Expired(service.ttl, service.last_time_ps, end_time_ps)) {
      service.status = kExpired;
      service.problem = true;
    }
    if (service.problem)
      results_->AddExpertItem(kGroup, EndSeverity(service.status), service.sender,
                              QStringLiteral("%1 %2 instance %3: %4")
                                  .arg(service.entry_kind, SomeIpServiceText(service.service_id),
                                       FormatHex16(service.instance_id), service.status),
                              service.last_row, int64_t(service.last_time_ps));
  }
  for (SomeIpSdSubscription& subscription : results_->sd_subscriptions) {
    if (IsSubscribed(subscription.status)) {
      if (Expired(subscription.ttl, subscription.last_time_ps, end_time_ps)) {
        subscription.status = kExpired;
        subscription.problem = true;
      } else if (subscription.status.startsWith(QLatin1String("Subscribed"))) {
        subscription.status = QStringLiteral("Subscribed, never acknowledged");
        subscription.problem = true;
      }
    }
    if (subscription.problem)
      results_->AddExpertItem(kGroup, EndSeverity(subscription.status), subscription.subscriber,
                              QStringLiteral("Subscription to %1 eventgroup %2: %3")
                                  .arg(SomeIpServiceText(subscription.service_id),
                                       FormatHex16(subscription.eventgroup_id), subscription.status),
                              subscription.last_row, int64_t(subscription.last_time_ps));
  }
}
