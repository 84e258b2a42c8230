#pragma once

// Byte builders for the Ethernet engine's tests.

#include <QByteArray>

#include <cstdint>
#include <initializer_list>

namespace ethtest {

inline QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(char(v));
  return out;
}

inline QByteArray Be16(uint32_t v) { return Bytes({int(v >> 8 & 0xFF), int(v & 0xFF)}); }
inline QByteArray Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

// One SOME/IP header; `length` is the Length field as written.
inline QByteArray SomeIpHeader(uint16_t service, uint16_t method, uint32_t length, uint16_t client = 0x0001,
                               uint16_t session = 0x0001, uint8_t protocol = 1, uint8_t interface_version = 1,
                               uint8_t type = 0x00, uint8_t code = 0x00) {
  return Be16(service) + Be16(method) + Be32(length) + Be16(client) + Be16(session) +
         Bytes({protocol, interface_version, type, code});
}

// A whole message whose Length matches its payload.
inline QByteArray SomeIp(uint16_t service, uint16_t method, const QByteArray& payload, uint8_t type = 0x00,
                         uint8_t code = 0x00) {
  return SomeIpHeader(service, method, uint32_t(8 + payload.size()), 1, 1, 1, 1, type, code) + payload;
}

inline QByteArray Ipv4Header(uint8_t protocol, int total_length, uint8_t ihl = 5, uint16_t fragment = 0) {
  QByteArray h = Bytes({0x40 | ihl, 0}) + Be16(uint32_t(total_length)) + Be16(0x1234) + Be16(fragment) +
                 Bytes({64, protocol, 0, 0, 10, 0, 0, 1, 10, 0, 0, 2});
  h += QByteArray(4 * (ihl > 5 ? ihl - 5 : 0), char(1));
  return h;
}

inline QByteArray UdpHeader(uint16_t src, uint16_t dst, int payload) {
  return Be16(src) + Be16(dst) + Be16(uint32_t(8 + payload)) + Be16(0);
}

}  // namespace ethtest
