#pragma once

#include <QString>
#include <QStringList>

#include <QHash>
#include <cstdint>

struct EthRptResults;
struct EthPacketContext;
struct EthernetReportPacket;

// Counts every frame of a capture into its conversations (Ethernet, IP,
// TCP/UDP), their endpoints and the protocol hierarchy. Fragments count on
// the link and IP layers, the datagram rebuilt from them only on the
// transport layer and below "Reassembled", so each byte counts once a layer.
class ConversationTracker {
 public:
  static constexpr int kMaxLabels = 16;

  explicit ConversationTracker(EthRptResults* results) : results_(results) {}

  void AddFragment(const EthernetReportPacket& packet, bool is_ipv6, const QString& source,
                   const QString& destination, int32_t length);
  void AddFrame(const EthPacketContext& context, bool someip_over_tcp);
  void AddConversation(const QString& type, const QString& source, const QString& destination,
                       const QString& label, int64_t bytes, int32_t row, int64_t time_ps);
  void AddEndpoint(const QString& type, const QString& address, bool is_sender, int64_t bytes, int32_t row);
  void CountProtocolPath(const QStringList& names, int64_t bytes, int32_t row, int first_level);

 private:
  EthRptResults* results_;
  QHash<QString, int> conversations_;
  QHash<QString, int> endpoints_;
};
