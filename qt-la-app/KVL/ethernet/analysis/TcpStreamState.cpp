#include "ethernet/analysis/TcpStreamState.h"

namespace {

uint32_t Be32(const char* p) {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

}  // namespace

bool PlausibleSomeIpHeader(const char* at) {
  const auto* b = reinterpret_cast<const uint8_t*>(at);
  if (b[12] != 1) return false;
  switch (b[14]) {
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x80:
    case 0x81:
    case 0xA0:
    case 0xA1:
    case 0xC0:
    case 0xC1:
      break;
    default:
      return false;
  }
  if (b[15] > 0x5E) return false;
  const uint32_t length = Be32(at + 4);
  return length >= 8 && length <= TcpStreamState::kMaxSomeIpLength;
}

void TcpStreamState::Append(const char* bytes, int count) {
  buffer.append(bytes, count);
  next_seq += uint32_t(count);
  record.bytes_in_order += count;
}

void TcpStreamState::ClearBuffer() {
  buffer.clear();
  read_at = 0;
}

// Moves the read cursor instead of erasing from the front; the consumed
// bytes are dropped in one go once they outweigh the rest.
void TcpStreamState::Consume(int count) {
  read_at += count;
  if (read_at == buffer.size()) {
    ClearBuffer();
  } else if (read_at > 65536 && read_at > buffer.size() / 2) {
    buffer.remove(0, read_at);
    read_at = 0;
  }
}

void TcpStreamState::Drain() {
  while (!pending.empty()) {
    auto taken = pending.end();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (Distance(it->first) <= 0) {
        taken = it;
        break;
      }
    }
    if (taken == pending.end()) return;
    const int32_t d = Distance(taken->first);
    const QByteArray bytes = taken->second;
    pending_bytes -= bytes.size();
    pending.erase(taken);
    if (int64_t(bytes.size()) > -int64_t(d)) Append(bytes.constData() - d, bytes.size() + d);
  }
}

void TcpStreamState::FeedSomeIp(uint32_t seq, const QByteArray& bytes, QVector<QByteArray>& messages) {
  record.segments += 1;
  const int32_t d = Distance(seq);
  if (d < 0) {
    record.retransmissions += 1;
    if (-int64_t(d) >= bytes.size()) return;
    Append(bytes.constData() - d, bytes.size() + d);
  } else if (d > 0) {
    record.out_of_order += 1;
    if (pending.count(seq)) {
      record.retransmissions += 1;
      return;
    }
    pending.emplace(seq, bytes);
    pending_bytes += bytes.size();
    if (int(pending.size()) <= kMaxPendingSegments && pending_bytes <= kMaxPendingBytes) return;
    // The hole will not fill: skip to the nearest segment ahead.
    auto nearest = pending.end();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      const int32_t distance = Distance(it->first);
      if (distance > 0 && (nearest == pending.end() || distance < Distance(nearest->first))) nearest = it;
    }
    if (nearest == pending.end()) return;
    record.lost_bytes += Distance(nearest->first);
    next_seq = nearest->first;
    ClearBuffer();
    out_of_sync = true;
  } else {
    Append(bytes.constData(), bytes.size());
  }
  Drain();
  CutSomeIpMessages(messages);
}

void TcpStreamState::CutSomeIpMessages(QVector<QByteArray>& messages) {
  for (;;) {
    const int available = BufferedBytes();
    if (available < 16) return;
    const char* start = buffer.constData() + read_at;
    if (out_of_sync) {
      int found = -1;
      for (int at = 0; at + 16 <= available; ++at) {
        if (PlausibleSomeIpHeader(start + at)) {
          found = at;
          break;
        }
      }
      if (found < 0) {
        if (available > kMaxUnsyncedBytes) Consume(available - 15);
        return;
      }
      Consume(found);
      out_of_sync = false;
      continue;
    }
    if (!PlausibleSomeIpHeader(start)) {
      record.lost_sync_count += 1;
      ClearBuffer();
      out_of_sync = true;
      return;
    }
    const int64_t size = int64_t(Be32(start + 4)) + 8;
    if (available < size) return;
    messages.push_back(QByteArray(start, int(size)));
    Consume(int(size));
    record.someip_messages += 1;
  }
}
