#pragma once

#include "ethernet/analysis/EthAvtpStream.h"
#include "ethernet/analysis/EthConversation.h"
#include "ethernet/analysis/EthEndpoint.h"
#include "ethernet/analysis/EthExpertItem.h"
#include "ethernet/analysis/EthIpDatagram.h"
#include "ethernet/analysis/EthPacketRow.h"
#include "ethernet/analysis/EthProtocolHierarchyEntry.h"
#include "ethernet/analysis/EthTcpStream.h"
#include "ethernet/analysis/EthTransaction.h"
#include "ethernet/analysis/SomeIpMethodStats.h"
#include "ethernet/analysis/SomeIpSdService.h"
#include "ethernet/analysis/SomeIpSdSubscription.h"
#include "ethernet/analysis/SomeIpTpMessage.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <cstdint>

// Everything the analysis of one capture finds, for the report's tables.
// The containers are Qt's implicitly shared ones: copying the record on the
// user-interface thread costs nothing until one side changes.
struct EthRptResults {
  int32_t packet_count = 0;
  int64_t total_bytes = 0;
  int64_t first_time_ps = 0;
  int64_t last_time_ps = 0;
  int32_t someip_message_count = 0;
  int32_t someip_sd_message_count = 0;
  int32_t someip_tp_segment_count = 0;
  int32_t reassembled_datagrams = 0;
  QMap<QString, EthProtocolHierarchyEntry> protocol_hierarchy;  // path joined by U+001F
  QVector<EthConversation> conversations;
  QVector<EthEndpoint> endpoints;
  QVector<EthPacketRow> packet_rows;
  QVector<EthTransaction> transactions;
  QVector<EthAvtpStream> avtp_streams;
  QVector<EthIpDatagram> ip_datagrams;
  QVector<EthTcpStream> tcp_streams;
  QVector<SomeIpTpMessage> someip_tp_messages;
  QVector<SomeIpMethodStats> someip_method_stats;
  QVector<SomeIpSdService> sd_services;
  QVector<SomeIpSdSubscription> sd_subscriptions;
  QVector<EthExpertItem> expert_items;

  void Clear();
  void AddExpertItem(const QString& group, const QString& severity, const QString& subject,
                     const QString& summary, int32_t row, int64_t time_ps);
  // Returns the record's position, which the pairing steps keep until the
  // run's final sort.
  int AddTransaction(const EthTransaction& record);
};
