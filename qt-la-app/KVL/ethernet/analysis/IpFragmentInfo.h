#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct EthernetReportPacket;

// What IP reassembly needs of one IPv4 or IPv6 fragment.
struct IpFragmentInfo {
  bool is_ipv6 = false;
  QString src_address;
  QString dst_address;
  uint8_t protocol = 0;  // IPv4 Protocol, or Next Header of the IPv6 Fragment header
  uint32_t identification = 0;
  uint32_t offset = 0;  // bytes
  bool more_fragments = false;
  QByteArray payload;  // after the IP header (after the Fragment header for IPv6)
  QByteArray header;   // IHL x 4 bytes, or the fixed 40-byte IPv6 header
};

// Fills `info` when the packet is an IP fragment (one VLAN tag skipped); an
// IPv6 fragment counts only when its Fragment header follows the fixed
// header directly.
bool ParseIpFragment(const EthernetReportPacket& packet, IpFragmentInfo& info);
