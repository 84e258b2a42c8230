#pragma once

#include <QString>

#include <cstdint>

// One direction of a TCP connection, as followed by its sequence numbers.
struct EthTcpStream {
  QString key;    // source endpoint -> destination endpoint
  QString label;  // top protocol of the first segment that had one
  int32_t first_row = 0;
  int32_t last_row = 0;
  int64_t first_time_ps = 0;
  int64_t last_time_ps = 0;
  int32_t segments = 0;  // segments that carried payload
  int32_t someip_messages = 0;
  int32_t retransmissions = 0;
  int32_t out_of_order = 0;
  int64_t bytes_in_order = 0;
  int64_t lost_bytes = 0;
  int32_t lost_sync_count = 0;
  int32_t buffered_at_end = 0;
  int32_t syn_count = 0;
  int32_t fin_count = 0;
  int32_t rst_count = 0;
  QString status;
  bool problem = false;
};
