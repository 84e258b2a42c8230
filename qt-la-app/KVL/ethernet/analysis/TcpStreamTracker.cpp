#include "ethernet/analysis/TcpStreamTracker.h"

#include "ethernet/analysis/EthPacketContext.h"
#include "ethernet/analysis/EthProtocolClassification.h"
#include "ethernet/analysis/EthRptResults.h"
#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/dissect/EthernetReportPacket.h"

#include <QStringList>

namespace {

QString StreamKey(const QString& src, const QString& dst) { return src + QStringLiteral(" -> ") + dst; }

}  // namespace

bool TcpStreamTracker::IsSomeIpStream(const QString& src_endpoint, const QString& dst_endpoint) const {
  const auto it = streams_.find(StreamKey(src_endpoint, dst_endpoint));
  return it != streams_.end() && it->second.is_someip;
}

bool TcpStreamTracker::AddSegment(const EthPacketContext& context, QVector<QByteArray>& messages) {
  const EthernetReportPacket& packet = *context.packet;
  const EthFrameInfo& frame = *context.frame;
  const QString key = StreamKey(context.src_endpoint, context.dst_endpoint);
  const uint16_t flags = frame.tcp.flags;
  const bool fin = flags & 0x01, syn = flags & 0x02, rst = flags & 0x04;
  const bool has_payload = frame.payload_offset >= 0 && frame.payload_length >= 1 &&
                           int64_t(frame.payload_offset) + frame.payload_length <= packet.data.size();

  auto found = streams_.find(key);
  if (found == streams_.end()) {
    TcpStreamState state;
    state.record.key = key;
    state.record.first_row = packet.row;
    state.record.first_time_ps = packet.time_ps;
    state.record.label = EthTopProtocolName(frame);
    state.next_seq = syn ? frame.tcp.seq + 1 : frame.tcp.seq;
    state.is_someip = frame.has_someip;
    found = streams_.emplace(key, std::move(state)).first;
  }
  TcpStreamState& state = found->second;
  EthTcpStream& r = state.record;
  r.last_row = packet.row;
  r.last_time_ps = packet.time_ps;
  r.syn_count += syn;
  r.fin_count += fin;
  r.rst_count += rst;
  if (r.label.isEmpty()) r.label = EthTopProtocolName(frame);

  const QByteArray payload =
      has_payload ? packet.data.mid(frame.payload_offset, frame.payload_length) : QByteArray();
  if (state.is_someip) {
    if (has_payload) state.FeedSomeIp(frame.tcp.seq, payload, messages);
    return true;
  }
  const int64_t n = payload.size();
  if (n > 0) {
    r.segments += 1;
    const int32_t d = state.Distance(frame.tcp.seq);
    if (d < 0) {
      r.retransmissions += 1;
      if (n > -int64_t(d)) {
        state.next_seq += uint32_t(n + d);
        r.bytes_in_order += n + d;
      }
    } else {
      if (d > 0) {
        r.out_of_order += 1;
        r.lost_bytes += d;
      }
      state.next_seq = frame.tcp.seq + uint32_t(n);
      r.bytes_in_order += n;
    }
  }
  if (fin) state.next_seq += 1;
  return false;
}

void TcpStreamTracker::Finish() {
  for (auto& entry : streams_) {
    TcpStreamState& state = entry.second;
    EthTcpStream& r = state.record;
    r.buffered_at_end = state.BufferedBytes();
    const int held_back = state.pending_bytes;
    QStringList problems;
    if (r.lost_bytes > 0)
      problems << QStringLiteral("%1 byte(s) %2")
                      .arg(r.lost_bytes)
                      .arg(state.is_someip ? QStringLiteral("lost in a gap that never filled")
                                           : QStringLiteral("not seen in order (gaps)"));
    if (held_back > 0)
      problems << QStringLiteral("%1 byte(s) held back behind a missing segment at the end").arg(held_back);
    if (r.lost_sync_count > 0)
      problems << QStringLiteral("lost sync %1 time(s) (no SOME/IP header where one was expected)")
                      .arg(r.lost_sync_count);
    if (r.buffered_at_end > 0)
      problems << QStringLiteral("last message incomplete (%1 byte(s) buffered)").arg(r.buffered_at_end);
    QStringList notes = problems;
    if (r.rst_count > 0) notes << QStringLiteral("reset (RST) %1 time(s)").arg(r.rst_count);
    if (r.retransmissions > 0) notes << QStringLiteral("%1 retransmitted segment(s)").arg(r.retransmissions);
    if (r.out_of_order > 0) notes << QStringLiteral("%1 out-of-order segment(s)").arg(r.out_of_order);
    r.problem = !problems.isEmpty() || r.rst_count >= 1;
    r.status = notes.isEmpty() ? QStringLiteral("OK") : notes.join(QStringLiteral("; "));
    if (!problems.isEmpty()) {
      QString summary = problems.join(QStringLiteral("; "));
      if (!r.label.isEmpty()) summary = r.label + QStringLiteral(": ") + summary;
      results_->AddExpertItem(QStringLiteral("TCP"), QStringLiteral("Warning"), r.key, summary, r.first_row,
                              r.first_time_ps);
    }
    if (r.rst_count > 0)
      results_->AddExpertItem(QStringLiteral("TCP"), QStringLiteral("Info"), r.key,
                              QStringLiteral("Connection reset (RST) %1 time(s)").arg(r.rst_count),
                              r.last_row, r.last_time_ps);
    results_->tcp_streams.push_back(r);
  }
  streams_.clear();
}
