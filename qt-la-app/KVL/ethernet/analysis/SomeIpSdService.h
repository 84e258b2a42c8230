#pragma once

#include <QString>

#include <cstdint>

// One offered or searched SOME/IP service instance seen in service discovery.
struct SomeIpSdService {
  QString entry_kind;  // "Offer" or "Find"
  QString sender;
  uint16_t service_id = 0;
  uint16_t instance_id = 0;
  uint8_t major_version = 0;
  uint32_t minor_version = 0;
  uint32_t ttl = 0;  // seconds; 0xFFFFFF means forever
  QString endpoints;
  int32_t entries = 0;
  int32_t first_row = 0;
  int32_t last_row = 0;
  uint64_t first_time_ps = 0;
  uint64_t last_time_ps = 0;
  QString status;
  bool problem = false;
};
