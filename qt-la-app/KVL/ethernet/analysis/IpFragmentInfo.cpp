#include "ethernet/analysis/IpFragmentInfo.h"

#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/dissect/EthernetReportPacket.h"

namespace {

uint16_t Be16(const uint8_t* b) { return uint16_t(b[0] << 8 | b[1]); }
uint32_t Be32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

}  // namespace

bool ParseIpFragment(const EthernetReportPacket& packet, IpFragmentInfo& info) {
  const auto* all = reinterpret_cast<const uint8_t*>(packet.data.constData());
  const int size = packet.data.size();
  uint16_t type = packet.ethertype;
  int start = 0;
  if ((type == 0x8100 || type == 0x88A8) && size >= 4) {
    type = Be16(all + 2);
    start = 4;
  }
  const uint8_t* b = all + start;
  const int remain = size - start;
  if (type == 0x0800) {
    if (remain < 20) return false;
    const int header_length = (b[0] & 0x0F) * 4;
    if (header_length < 20 || header_length > remain) return false;
    const uint16_t word = Be16(b + 6);
    const bool more = (word & 0x2000) != 0;
    const uint32_t offset = uint32_t(word & 0x1FFF) * 8;
    if (!more && offset == 0) return false;
    info = IpFragmentInfo();
    info.src_address = Ipv4Text(b + 12);
    info.dst_address = Ipv4Text(b + 16);
    info.protocol = b[9];
    info.identification = Be16(b + 4);
    info.offset = offset;
    info.more_fragments = more;
    info.header = QByteArray(reinterpret_cast<const char*>(b), header_length);
    const int total = Be16(b + 2);
    const int end = total > header_length && total < remain ? total : remain;
    info.payload = QByteArray(reinterpret_cast<const char*>(b + header_length), end - header_length);
    return true;
  }
  if (type == 0x86DD) {
    if (remain < 48 || b[6] != 44) return false;
    info = IpFragmentInfo();
    info.is_ipv6 = true;
    info.src_address = Ipv6Text(b + 8);
    info.dst_address = Ipv6Text(b + 24);
    info.protocol = b[40];
    info.identification = Be32(b + 44);
    const uint16_t word = Be16(b + 42);
    info.offset = word & 0xFFF8u;
    info.more_fragments = (word & 1) != 0;
    info.header = QByteArray(reinterpret_cast<const char*>(b), 40);
    const int payload_length = Be16(b + 4);
    const int end = payload_length > 8 && payload_length + 40 < remain ? payload_length + 40 : remain;
    info.payload = QByteArray(reinterpret_cast<const char*>(b + 48), end - 48);
    return true;
  }
  return false;
}
