#pragma once

#include <QString>

#include <cstdint>

// One eventgroup subscription seen in SOME/IP service discovery.
struct SomeIpSdSubscription {
  QString subscriber;
  QString publisher;  // empty until an acknowledgement is seen
  uint16_t service_id = 0;
  uint16_t instance_id = 0;
  uint8_t major_version = 0;
  uint16_t eventgroup_id = 0;
  uint8_t counter = 0;  // 4 bits
  uint32_t ttl = 0;
  int32_t first_row = 0;
  int32_t last_row = 0;
  uint64_t first_time_ps = 0;
  uint64_t last_time_ps = 0;
  QString status;
  bool problem = false;
};
