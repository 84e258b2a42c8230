#pragma once

#include <QString>

#include <cstdint>

// One address on one layer with what it sent and received.
struct EthEndpoint {
  QString type;
  QString address;
  int32_t sent_packets = 0;
  int64_t sent_bytes = 0;
  int32_t received_packets = 0;
  int64_t received_bytes = 0;
  int32_t first_row = 0;
};
