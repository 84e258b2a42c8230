#pragma once

#include <QString>

#include <cstdint>

// One request/response exchange (ARP, DHCP, DNS, ICMP echo, SOME/IP).
struct EthTransaction {
  QString protocol;
  QString client;
  QString server;  // empty until known
  QString detail;
  int32_t req_row = 0;   // 0 when no request was captured
  int32_t resp_row = 0;  // 0 until answered
  int64_t req_time_ps = 0;
  int64_t resp_time_ps = 0;
  QString status;
  bool problem = false;
};
