#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Traffic between two addresses on one layer; A is the lower address in
// text order.
struct EthConversation {
  QString type;  // "Ethernet", "IPv4", "IPv6", "TCP" or "UDP"
  QString address_a;
  QString address_b;
  int32_t packets_a_to_b = 0;
  int32_t packets_b_to_a = 0;
  int64_t bytes_a_to_b = 0;
  int64_t bytes_b_to_a = 0;
  int32_t first_row = 0;
  int32_t last_row = 0;
  int64_t first_time_ps = 0;
  int64_t last_time_ps = 0;
  QStringList protocols;  // distinct top-protocol labels, first-seen order, at most 16
};
