#pragma once

#include <QString>

#include <cstdint>

struct EthernetReportPacket;
struct IpFragmentInfo;

// One row of the report's packet table, in packet order.
struct EthPacketRow {
  int32_t row = 0;  // the packet's report row; the run finds rows by it
  int64_t time_ps = 0;
  int32_t length = 0;  // packet data + 14
  QString source;      // MAC text, or the IP address text when the frame has IP
  QString destination;
  QString protocol;
  QString info;
  QString protocol_path;     // lower-case layer names joined by ":"
  uint8_t highlight = 0;     // display class; 0 = none
  uint8_t expert_level = 0;  // 0..3, highest expert item naming the row

  // First step for every packet: addresses, EtherType texts, broadcast.
  void FillBasics(const EthernetReportPacket& packet, int32_t length);
  // For a packet IP reassembly reports as a fragment.
  void FillFragment(const IpFragmentInfo& fragment);
};
