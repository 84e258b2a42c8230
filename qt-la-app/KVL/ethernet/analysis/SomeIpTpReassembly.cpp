// SOME/IP-TP reassembly of the SOME/IP analyzer. Coverage is kept as merged
// byte ranges, so a segment costs a few map steps and a message's payload is
// assembled once, when it completes (or when it leaves unfinished).

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/analysis/SomeIpAnalyzer.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"
#include "ethernet/dissect/SomeIpMessage.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint64_t kMaxMessageBytes = 0x1000000;  // 16 MiB

QString Hex8(uint32_t value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')); }

void Cover(std::map<uint32_t, uint32_t>& ranges, uint32_t begin, uint32_t end) {
  if (end <= begin) return;
  auto it = ranges.upper_bound(begin);
  if (it != ranges.begin() && std::prev(it)->second >= begin) {
    --it;
    begin = it->first;
    end = std::max(end, it->second);
    it = ranges.erase(it);
  }
  while (it != ranges.end() && it->first <= end) {
    end = std::max(end, it->second);
    it = ranges.erase(it);
  }
  ranges.emplace(begin, end);
}

// Would the assembly find no gap up to `total`? True exactly when the
// merged coverage is one range from 0 reaching `total` and no stored
// segment (empty ones included) begins beyond that range.
bool CoversAll(const SomeIpTpState& state) {
  uint32_t end = 0;
  if (!state.covered.empty()) {
    if (state.covered.size() > 1 || state.covered.begin()->first != 0) return false;
    end = state.covered.begin()->second;
  }
  return end >= state.total && (state.segments.empty() || state.segments.rbegin()->first <= end);
}

}  // namespace

bool SomeIpAnalyzer::ReassembleTp(const EthPacketContext& context, const SomeIpMessage& message) {
  const EthernetReportPacket& packet = *context.packet;
  const uint32_t o = message.tp_offset;
  const QByteArray& bytes = message.payload;
  const uint32_t n = uint32_t(bytes.size());
  ++results_->someip_tp_segment_count;
  const QString transport = context.is_tcp ? QStringLiteral("TCP") : QStringLiteral("UDP");
  const QString key = QStringLiteral("%1|%2>%3|").arg(transport, context.src_endpoint, context.dst_endpoint) +
                      QStringLiteral("%1|%2|%3")
                          .arg(Hex8(message.message_id), Hex8(message.request_id))
                          .arg(message.message_type & ~0x20);

  auto in_progress = tp_in_progress_.find(key);
  if (in_progress == tp_in_progress_.end()) {
    auto done = tp_completed_.find(key);
    if (done != tp_completed_.end()) {
      SomeIpTpDone& complete = done->second;
      auto stored = complete.segments.find(o);
      if (stored != complete.segments.end()) {
        SomeIpTpMessage& record = results_->someip_tp_messages[complete.index];
        // A hash match alone could be a collision: the bytes decide.
        if (complete.hashes[o] == segment_hash(bytes) && stored->second == bytes) {
          record.segments++;
          record.duplicates++;
          SomeIpTpMessage::UpdateDuplicateNote(record);
          return false;
        }
        if (o != 0) {
          // Other bytes at an offset of the complete message rewrite part of
          // it; a new message with the same key would start at offset 0.
          record.segments++;
          complete.overlap = true;
          SomeIpTpMessage::UpdateStatus(record, complete.segments, true, complete.total, true,
                                        complete.short_segment);
          return false;
        }
      }
      tp_completed_.erase(done);
    }
  } else if (o == 0) {
    SomeIpTpState& old = in_progress->second;
    auto first = old.segments.find(0);
    if (first != old.segments.end() && first->second != bytes) {
      SomeIpTpMessage::UpdateStatus(old.record, old.segments, old.last_seen, old.total, old.overlap,
                                    old.short_segment);
      results_->someip_tp_messages.push_back(old.record);
      tp_in_progress_.erase(in_progress);
      in_progress = tp_in_progress_.end();
    }
  }

  if (in_progress == tp_in_progress_.end()) {
    SomeIpTpState state;
    SomeIpTpMessage& r = state.record;
    r.endpoints = context.src_endpoint + QStringLiteral(" -> ") + context.dst_endpoint;
    r.transport = transport;
    r.service_id = message.service_id;
    r.method_id = message.method_id;
    r.client_id = message.client_id;
    r.session_id = message.session_id;
    r.message_type = message.message_type;
    r.return_code = message.return_code;
    r.first_row = packet.row;
    r.first_time_ps = uint64_t(packet.time_ps);
    in_progress = tp_in_progress_.emplace(key, std::move(state)).first;
  }
  SomeIpTpState& state = in_progress->second;
  state.record.segments++;
  state.record.last_row = packet.row;
  state.record.last_time_ps = uint64_t(packet.time_ps);
  if (message.length >= 12 && n < message.length - 12) state.short_segment = true;

  if (uint64_t(o) + n > kMaxMessageBytes) {
    state.overlap = true;
  } else if (n > 0 || !message.tp_more) {
    auto same = state.segments.find(o);
    if (same != state.segments.end()) {
      if (same->second == bytes)
        state.record.duplicates++;
      else
        state.overlap = true;
    } else {
      auto next = state.segments.lower_bound(o);
      if (next != state.segments.end() && next->first < uint64_t(o) + n) state.overlap = true;
      if (next != state.segments.begin()) {
        auto before = std::prev(next);
        if (uint64_t(before->first) + uint64_t(before->second.size()) > o) state.overlap = true;
      }
      state.segments.emplace(o, bytes);
      Cover(state.covered, o, o + n);
    }
    if (!message.tp_more) {
      state.last_seen = true;
      state.total = o + n;
    }
  }

  if (state.last_seen && CoversAll(state)) CompleteTp(key, state);
  return o == 0;
}

void SomeIpAnalyzer::CompleteTp(const QString& key, SomeIpTpState& state) {
  SomeIpTpMessage record = state.record;
  SomeIpTpMessage::UpdateStatus(record, state.segments, state.last_seen, state.total, state.overlap,
                                state.short_segment);
  if (!record.complete) return;
  results_->someip_tp_messages.push_back(record);
  SomeIpTpDone done;
  done.index = results_->someip_tp_messages.size() - 1;
  for (const auto& [offset, bytes] : state.segments) done.hashes.emplace(offset, segment_hash(bytes));
  done.segments = std::move(state.segments);
  done.total = state.total;
  done.overlap = state.overlap;
  done.short_segment = state.short_segment;
  tp_completed_[key] = std::move(done);
  tp_in_progress_.erase(key);
}

void SomeIpAnalyzer::FinishTp() {
  for (auto& [key, state] : tp_in_progress_) {
    SomeIpTpMessage::UpdateStatus(state.record, state.segments, state.last_seen, state.total, state.overlap,
                                  state.short_segment);
    results_->someip_tp_messages.push_back(state.record);
  }
  tp_in_progress_.clear();
  for (const SomeIpTpMessage& record : results_->someip_tp_messages)
    if (record.problem)
      results_->AddExpertItem(QStringLiteral("SOME/IP-TP"), QStringLiteral("Warning"), record.endpoints,
                              QStringLiteral("%1 / %2: %3")
                                  .arg(SomeIpServiceText(record.service_id),
                                       SomeIpMethodText(record.service_id, record.method_id), record.status),
                              record.first_row, int64_t(record.first_time_ps));
  std::stable_sort(
      results_->someip_tp_messages.begin(), results_->someip_tp_messages.end(),
      [](const SomeIpTpMessage& a, const SomeIpTpMessage& b) { return a.first_time_ps < b.first_time_ps; });
}
