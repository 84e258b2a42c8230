#pragma once

#include <cstdint>

// Message counts and timing of one SOME/IP (service, method) pair.
struct SomeIpMethodStats {
  uint16_t service_id = 0;
  uint16_t method_id = 0;
  int32_t requests = 0;
  int32_t fire_and_forget = 0;
  int32_t ok_responses = 0;
  int32_t error_responses = 0;
  int32_t no_responses = 0;
  int32_t orphan_responses = 0;
  int32_t notifications = 0;
  int32_t notes = 0;
  uint64_t latency_sum_ps = 0;
  uint64_t latency_min_ps = 0;
  uint64_t latency_max_ps = 0;
  int32_t latency_count = 0;
  int32_t first_row = 0;
  uint64_t interval_sum_ps = 0;
  uint64_t interval_min_ps = 0;
  uint64_t interval_max_ps = 0;
  int32_t interval_count = 0;
};
