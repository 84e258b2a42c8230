#pragma once

#include <QString>

#include <cstdint>

// One IEEE 1722 stream with its sequence-number bookkeeping.
struct EthAvtpStream {
  QString key;
  QString subtype_name;
  QString format;  // AAF/CVF format of the first frame
  QString destination;
  int32_t packets = 0;
  int64_t bytes = 0;
  int32_t lost_packets = 0;
  int32_t repeated_packets = 0;
  int32_t reordered_packets = 0;
  int32_t first_row = 0;
  int32_t last_row = 0;
  int64_t first_time_ps = 0;
  int64_t last_time_ps = 0;
  int32_t last_sequence = -1;  // -1 before the first tested frame
  int32_t problem_count = 0;
  bool problem = false;
};
