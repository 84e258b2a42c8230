#include "ethernet/analysis/IpReassembler.h"

#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthernetReportPacket.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

QString GapList(const QVector<std::pair<uint32_t, uint32_t>>& gaps) {
  QStringList shown;
  for (int i = 0; i < gaps.size() && i < 3; ++i)
    shown << QStringLiteral("%1-%2").arg(gaps[i].first).arg(gaps[i].second);
  QString text = shown.join(QStringLiteral(", "));
  if (gaps.size() > 3) text += QStringLiteral(", ... (%1 gaps)").arg(gaps.size());
  return text;
}

void PutBe16(QByteArray& bytes, int at, uint32_t value) {
  bytes[at] = char((value >> 8) & 0xFF);
  bytes[at + 1] = char(value & 0xFF);
}

}  // namespace

void IpReassembler::Cover(State& state, uint32_t begin, uint32_t end) {
  if (end <= begin) return;
  auto& ranges = state.covered;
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

// The quick form of the assembly walk's verdict: one range from 0 reaching
// the announced end, and no (empty) fragment stored past it.
bool IpReassembler::CompleteNow(const State& state) {
  if (!state.have_first || !state.have_last || state.covered.size() != 1) return false;
  const auto& range = *state.covered.begin();
  return range.first == 0 && range.second >= state.total_length &&
         state.fragments.rbegin()->first <= range.second;
}

bool IpReassembler::Evaluate(State& state, QByteArray* payload) {
  QVector<std::pair<uint32_t, uint32_t>> gaps;
  uint32_t position = 0;
  bool contiguous = true;
  int64_t assembled = 0;
  for (const auto& fragment : state.fragments) {
    const uint32_t offset = fragment.first;
    const QByteArray& bytes = fragment.second;
    const uint32_t end = offset + uint32_t(bytes.size());
    if (position < offset) {
      gaps.push_back({position, offset - 1});
      contiguous = false;
    } else if (contiguous && payload) {
      const uint32_t from = position - offset;
      if (from < uint32_t(bytes.size())) payload->append(bytes.constData() + from, bytes.size() - int(from));
    }
    if (end > position) {
      assembled += end - std::max(offset, position);
      position = end;
    }
  }
  bool complete = false;
  if (state.have_last) {
    if (position < state.total_length) gaps.push_back({position, state.total_length - 1});
    complete = gaps.isEmpty() && position >= state.total_length;
  }
  EthIpDatagram& r = state.record;
  r.expected_length = state.have_last ? int64_t(state.total_length) : -1;
  r.assembled_bytes = assembled;
  const bool result = complete && state.have_first;
  if (result) {
    r.status = QStringLiteral("Complete");
  } else {
    QStringList parts;
    if (!gaps.isEmpty()) parts << QStringLiteral("missing bytes %1").arg(GapList(gaps));
    if (!state.have_last) parts << QStringLiteral("last fragment (MF = 0) not received");
    if (!state.have_first) parts << QStringLiteral("first fragment (offset 0) not received");
    r.status = QStringLiteral("Incomplete: ") + parts.join(QStringLiteral("; "));
  }
  if (state.conflict) r.status += QStringLiteral(" [fragments overlap with different data]");
  if (r.duplicate_count > 0) r.status += QStringLiteral(" [%1 duplicate fragment(s)]").arg(r.duplicate_count);
  r.problem = !result || state.conflict;
  return result;
}

void IpReassembler::Record(const State& state) {
  const EthIpDatagram& r = state.record;
  results_->ip_datagrams.push_back(r);
  if (r.problem)
    results_->AddExpertItem(
        QStringLiteral("IP Fragment"), QStringLiteral("Warning"), r.label,
        QStringLiteral("%1 datagram ident %2: %3").arg(r.name).arg(r.identification).arg(r.status),
        r.first_row, r.first_time_ps);
}

int IpReassembler::AddPacket(const EthernetReportPacket& packet, EthernetReportPacket& out,
                             IpFragmentInfo& info) {
  out = packet;
  if (!ParseIpFragment(packet, info)) return NotFragment;
  const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(info.is_ipv6 ? 6 : 4)
                          .arg(info.src_address, info.dst_address)
                          .arg(info.protocol)
                          .arg(info.identification);
  auto found = open_.find(key);
  if (found != open_.end() && info.offset == 0) {
    // The identification came round again: a different first fragment
    // starts a new datagram, and the old one is closed as it stands.
    const auto first = found->second.fragments.find(0);
    if (first != found->second.fragments.end() && first->second != info.payload) {
      Evaluate(found->second, nullptr);
      Record(found->second);
      open_.erase(found);
      found = open_.end();
    }
  }
  if (found == open_.end()) {
    State state;
    EthIpDatagram& r = state.record;
    r.name = info.is_ipv6 ? QStringLiteral("IPv6") : QStringLiteral("IPv4");
    r.label = info.src_address + QStringLiteral(" -> ") + info.dst_address;
    r.protocol = info.protocol;
    r.identification = info.identification;
    r.first_row = packet.row;
    r.first_time_ps = packet.time_ps;
    state.is_ipv6 = info.is_ipv6;
    found = open_.emplace(key, std::move(state)).first;
  }
  State& state = found->second;
  EthIpDatagram& r = state.record;
  r.fragment_count += 1;
  r.last_row = packet.row;
  r.last_time_ps = packet.time_ps;

  const uint32_t end = info.offset + uint32_t(info.payload.size());
  if (end > kMaxDatagramBytes) {
    state.conflict = true;
  } else {
    const auto same = state.fragments.find(info.offset);
    if (same != state.fragments.end()) {
      if (same->second == info.payload)
        r.duplicate_count += 1;
      else
        state.conflict = true;
    } else {
      const auto next = state.fragments.lower_bound(info.offset);
      if (next != state.fragments.end() && next->first < end) state.conflict = true;
      if (next != state.fragments.begin()) {
        const auto previous = std::prev(next);
        if (previous->first + uint32_t(previous->second.size()) > info.offset) state.conflict = true;
      }
      state.fragments.emplace_hint(next, info.offset, info.payload);
      Cover(state, info.offset, end);
    }
    if (info.offset == 0) {
      state.header = info.header;
      state.upper_protocol = info.protocol;
      state.have_first = true;
    }
    if (!info.more_fragments) {
      state.have_last = true;
      state.total_length = end;
    }
  }

  if (!CompleteNow(state)) return Held;
  QByteArray payload;
  Evaluate(state, &payload);
  QByteArray data = state.header;
  const int header_length = data.size();
  if (state.is_ipv6) {
    PutBe16(data, 4, uint32_t(payload.size()));
    data[6] = char(state.upper_protocol);
  } else {
    PutBe16(data, 2, uint32_t(header_length + payload.size()));
    data[6] = data[7] = 0;
    data[10] = data[11] = 0;
  }
  data += payload;
  out.data = data;
  out.ethertype = state.is_ipv6 ? 0x86DD : 0x0800;
  out.row = r.first_row;
  Record(state);
  results_->reassembled_datagrams += 1;
  open_.erase(found);
  return Completed;
}

void IpReassembler::Finish() {
  for (auto& entry : open_) {
    Evaluate(entry.second, nullptr);
    Record(entry.second);
  }
  open_.clear();
}
