#pragma once

#include <QString>
#include <cstdint>

// How to reach one oscilloscope: the connection kind and the address fields
// that kind uses. Kinds: 0 none, 1 USB instrument found by a VISA search,
// 2 LAN instrument, 3 LAN socket, 4 serial port through VISA, 5 COM port
// driven directly, 6 the own-brand instrument library.
struct DsoConnectSettings {
  int32_t kind = 0;
  int32_t ipv4[4] = {0, 0, 0, 0};  // most significant first; low byte used
  uint16_t socketPort = 0;         // kind 3
  int32_t board = -1;              // VISA interface board; -1 none
  QString deviceName;              // LAN device name, kind 2
  int32_t comPort = 0;             // kinds 4 and 5
  QString resource;                // explicit VISA resource; overrides the rest
};

// VISA search expression of a kind: 1 "USB?*INSTR", 2 "TCPIP?*INSTR",
// 3 "TCPIP?*SOCKET", 4 "ASRL?*INSTR", others empty.
QString VisaSearchExpression(int kind);

// The resource string to open; empty when there is nothing to open.
QString VisaResourceString(const DsoConnectSettings& settings);
