#pragma once

#include "ethernet/analysis/SomeIpAnalyzerState.h"
#include "ethernet/analysis/SomeIpMethodStats.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <map>

struct EthRptResults;
struct EthPacketContext;
struct SomeIpMessage;
struct SomeIpSdEntry;

// The SOME/IP analysis of one capture: pairs requests with responses and
// keeps method statistics, follows service discovery (sessions, reboots,
// offers and subscriptions) and reassembles SOME/IP-TP messages. Lives on
// the analysis thread for one run and writes only into the run's results.
class SomeIpAnalyzer {
 public:
  using SegmentHash = std::function<int32_t(const QByteArray&)>;

  explicit SomeIpAnalyzer(EthRptResults* results);

  // One call per frame that carries SOME/IP messages, in frame order.
  void AnalyzeMessages(const EthPacketContext& context, const QVector<SomeIpMessage>& messages);
  // Once after the last frame; `end_time_ps` is the capture's latest time.
  void Finish(uint64_t end_time_ps);

  SomeIpMethodStats& MethodStats(uint16_t service_id, uint16_t method_id);
  void TrackRequestResponse(const EthPacketContext& context, const SomeIpMessage& message);
  void AnalyzeSd(const EthPacketContext& context, const SomeIpMessage& message);
  // True when the segment should reach the pairing: offset 0 and no repeat
  // of a message already complete.
  bool ReassembleTp(const EthPacketContext& context, const SomeIpMessage& message);

  // Hash of a segment's bytes for the repeat check after completion; tests
  // put in a colliding one.
  SegmentHash segment_hash;

 private:
  void TrackSdSession(const EthPacketContext& context, const SomeIpMessage& message);
  void ApplySdEntry(const EthPacketContext& context, const SomeIpMessage& message,
                    const SomeIpSdEntry& entry);
  void FinishTp();
  void FinishPendingRequests();
  void FinishSd(uint64_t end_time_ps);
  // Closes a request that will get no response and raises its warning.
  void NoResponse(int32_t index, const QString& status, const QString& summary);
  void CompleteTp(const QString& key, SomeIpTpState& state);

  EthRptResults* results_;
  std::map<QString, SomeIpTpState> tp_in_progress_;
  std::map<QString, SomeIpTpDone> tp_completed_;
  std::map<QString, int32_t> pending_requests_;
  std::map<int32_t, int32_t> stats_index_;
  std::map<QString, SomeIpSdPairState> sd_pairs_;
  std::map<QString, int32_t> sd_service_index_;
  std::map<QString, int32_t> sd_subscription_index_;
  std::map<QString, uint64_t> last_notification_;
  std::map<int32_t, uint16_t> tx_service_;
  std::map<int32_t, uint16_t> tx_method_;
};

// "UDP 0x1234 / 0x0001, client 0x0001, session 0x0002, interface 1", with
// catalogue names where known.
QString SomeIpTransactionText(const QString& transport, uint16_t service_id, uint16_t method_id,
                              uint16_t client_id, uint16_t session_id, uint8_t interface_version);
// The IPv4 and IPv6 endpoint options an SD entry refers to, each once.
QString SomeIpSdEndpointsText(const SomeIpMessage& message, const SomeIpSdEntry& entry);
