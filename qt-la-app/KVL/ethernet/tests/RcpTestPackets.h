#pragma once

#include "ethernet/tests/EthAnalysisFrames.h"
#include "ethernet/tests/EthTestBytes.h"

// RCP (TC18) messages in NTSCF frames between an RC server
// (00-04-A3-11-22-33) and a client, for the endpoint scans.
namespace ethtest {

inline QByteArray Rcp14(int bus, int txn, bool rsp, const QByteArray& payload) {
  const int quadlets = (8 + payload.size() + 3) / 4;
  QByteArray m =
      Bytes({(14 << 1) | (quadlets >> 8), quadlets & 0xFF, bus >> 8, bus & 0xFF, 0, txn, (rsp << 6), 0}) +
      payload;
  return m + QByteArray(quadlets * 4 - m.size(), 0);
}

inline EthernetReportPacket RcpPacket(const QByteArray& message, int row, bool from_server) {
  const QByteArray ntscf =
      Bytes({0x82, 0x80 | (message.size() >> 8), message.size() & 0xFF, 1}) + QByteArray(8, 0) + message;
  const QString server = QStringLiteral("00-04-A3-11-22-33"), client = QStringLiteral("00-04-A3-99-99-99");
  return ethtest::Packet(0x22F0, ntscf, row, int64_t(row) * 1000000, from_server ? server : client,
                         from_server ? client : server);
}

// EP0 registers of a server: vendor/device, config table at 0x100, EP-ID
// map at 0x40 with one GPIO endpoint on bus 1.
inline EthernetReportPacketList Ep0Session(bool with_responses) {
  QByteArray low(64, 0);
  low[8] = 0x12;
  low[9] = 0x34;
  low[11] = 1;
  low[36] = 1;
  low[41] = 0x40;
  low[42] = 1;
  QByteArray table(24, 0);
  table[12] = 2;
  EthernetReportPacketList packets;
  packets << RcpPacket(Rcp14(0, 1, false, Be16(0)), 1, false);
  if (with_responses) packets << RcpPacket(Rcp14(0, 1, true, low), 2, true);
  packets << RcpPacket(Rcp14(0, 2, false, Be16(0x40)), 3, false);
  if (with_responses) packets << RcpPacket(Rcp14(0, 2, true, Bytes({1, 1, 0, 0x20})), 4, true);
  packets << RcpPacket(Rcp14(0, 3, false, Be16(0x100)), 5, false);
  if (with_responses) packets << RcpPacket(Rcp14(0, 3, true, table), 6, true);
  return packets;
}

}  // namespace ethtest
