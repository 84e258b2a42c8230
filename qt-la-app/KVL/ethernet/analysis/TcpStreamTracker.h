#pragma once

#include "ethernet/analysis/TcpStreamState.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <map>

struct EthRptResults;
struct EthPacketContext;

// Follows every TCP direction of a capture by sequence number, counting
// retransmissions, out-of-order segments and lost bytes. A direction whose
// first segment carried SOME/IP is put back in order and cut into whole
// SOME/IP messages. Each direction ends as one record in `tcp_streams`.
class TcpStreamTracker {
 public:
  explicit TcpStreamTracker(EthRptResults* results) : results_(results) {}

  bool IsSomeIpStream(const QString& src_endpoint, const QString& dst_endpoint) const;
  // True for a SOME/IP stream; `messages` then receives the messages this
  // segment completed, header and body each.
  bool AddSegment(const EthPacketContext& context, QVector<QByteArray>& messages);
  void Finish();

 private:
  EthRptResults* results_;
  std::map<QString, TcpStreamState> streams_;
};
