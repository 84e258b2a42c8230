#pragma once

#include "ethernet/analysis/EthTcpStream.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>
#include <map>

// One direction of a TCP connection while the analysis follows it. A
// SOME/IP stream's in-order bytes wait in `buffer` (from `read_at` on) until
// whole messages can be cut from them; segments ahead of a hole wait in
// `pending`.
struct TcpStreamState {
  // Pending segments beyond these give up the hole.
  static constexpr int kMaxPendingSegments = 32;
  static constexpr int kMaxPendingBytes = 524288;
  static constexpr uint32_t kMaxSomeIpLength = 1048576;
  // An out-of-sync buffer beyond this is cut back to its last 15 bytes.
  static constexpr int kMaxUnsyncedBytes = 4096;

  EthTcpStream record;
  uint32_t next_seq = 0;
  QByteArray buffer;
  int read_at = 0;  // bytes of `buffer` already cut into messages
  std::map<uint32_t, QByteArray> pending;
  int32_t pending_bytes = 0;
  bool out_of_sync = false;
  bool is_someip = false;

  // Sequence distance from `next_seq`, wrapping through 2^32.
  int32_t Distance(uint32_t seq) const { return int32_t(seq - next_seq); }
  int BufferedBytes() const { return buffer.size() - read_at; }

  void FeedSomeIp(uint32_t seq, const QByteArray& bytes, QVector<QByteArray>& messages);
  void CutSomeIpMessages(QVector<QByteArray>& messages);

 private:
  void Append(const char* bytes, int count);
  void Drain();
  void Consume(int count);
  void ClearBuffer();
};

// A header that could start a SOME/IP message: 16 bytes at `at`.
bool PlausibleSomeIpHeader(const char* at);
