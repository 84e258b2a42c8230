#pragma once

#include <cstddef>
#include <cstdint>

// Framing constants of the packet analyzers' USB link and the little-endian
// accessors every packet record uses. Inbound packets are a 4-byte header
// (axis, unused, payload length in 32-bit words) and their payload; outbound
// transfers start with an 8-byte header (magic, axis, DMA tag, length).
namespace zqpkt {

constexpr uint32_t kPktHeaderMagic = 0x15A77141;
constexpr uint32_t kResyncWord = 0x0000EDFE;  // bytes FE ED 00 00; parses as an empty packet of axis 0xFE
constexpr uint32_t kDmaStateMagic = 0x55334D4D;
constexpr uint32_t kPsMagic = 0x45525850;     // "PXRE"
constexpr uint32_t kEventCmdId = 0x544E5645;  // "EVNT"
constexpr uint32_t kEventSerial = 0x80000002;

constexpr uint8_t kAxisLaData = 0x01;
constexpr uint8_t kAxisPs = 0x80;
constexpr uint8_t kAxisLaFlowControl = 0x81;
constexpr uint8_t kAxisHostData = 0x82;
constexpr uint8_t kAxisDmaState = 0x8F;

constexpr uint32_t kCmdPing = 0x8000000C;
constexpr uint32_t kCmdFpgaChunk = 0x8000001D;

constexpr uint32_t kLimitSet = 1;
constexpr uint32_t kLimitAdd = 2;

constexpr size_t kOutHeaderSize = 8;
constexpr size_t kCommandHeaderSize = 20;  // outbound header, cmd_id, data size, serial
constexpr size_t kCommandTransferUnit = 1024;

inline uint32_t getLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t getLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t getBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}
inline void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace zqpkt
