#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <map>

struct EthRptResults;
struct EthPacketContext;

// Pairs the requests and answers of ARP, DHCP, DNS and ICMP echo over one
// capture into the results' transactions, keeps the ARP address table to
// spot two hosts claiming one address, and at the end turns every request
// still waiting into a warning. Transaction indices stay valid because the
// list is only appended to until the run's final sort.
class EthTransactionTracker {
 public:
  explicit EthTransactionTracker(EthRptResults* results) : results_(results) {}

  void OnPacket(const EthPacketContext& context);
  void OnArp(const EthPacketContext& context, const QByteArray& data, int offset);
  void OnDhcp(const EthPacketContext& context, const QByteArray& data, int offset, int length);
  void OnDns(const EthPacketContext& context, const QByteArray& data, int offset, int length);
  void OnIcmpEcho(const EthPacketContext& context, const QByteArray& data, int offset, bool is_ipv6);
  void Finish();

 private:
  EthRptResults* results_;
  std::map<QString, int> arp_pending_;
  std::map<QString, QString> arp_table_;
  std::map<QString, int> icmp_pending_;
  std::map<QString, int> dns_pending_;
  std::map<uint32_t, int> dhcp_by_xid_;
  QVector<int> created_;
};
