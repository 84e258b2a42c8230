#pragma once

#include <QString>

#include <cstdint>

// One notable event of an analysed capture, shown in the report's expert list.
struct EthExpertItem {
  QString group;     // protocol group: "ARP", "DHCP", "TCP", ...
  QString severity;  // "Error", "Warning" or "Info"
  QString subject;   // an address, two endpoints joined by " -> ", ...
  QString summary;
  int32_t row = 0;
  int64_t time_ps = 0;  // compared unsigned
};
