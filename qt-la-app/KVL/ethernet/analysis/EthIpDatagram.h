#pragma once

#include <QString>

#include <cstdint>

// One IP datagram that was seen in fragments, with the outcome of putting
// it back together.
struct EthIpDatagram {
  QString name;   // "IPv4" or "IPv6"
  QString label;  // source -> destination
  uint8_t protocol = 0;
  uint32_t identification = 0;
  int32_t fragment_count = 0;  // duplicates included
  int32_t duplicate_count = 0;
  int32_t first_row = 0;
  int32_t last_row = 0;
  int64_t first_time_ps = 0;
  int64_t last_time_ps = 0;
  int64_t expected_length = -1;  // -1 while the last fragment is missing
  int64_t assembled_bytes = 0;   // overlaps counted once
  QString status;
  bool problem = false;
};
