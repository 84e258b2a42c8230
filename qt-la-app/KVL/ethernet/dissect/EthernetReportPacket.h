#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

// One captured Ethernet frame as a protocol-analyzer page collects it from
// its report rows. The frame length used for byte counts is data + 14.
struct EthernetReportPacket {
  QString dst;
  QString src;
  uint16_t ethertype = 0;  // 0x8100/0x88A8 for a tagged frame
  QByteArray data;         // bytes after the type field (tag rest first)
  int64_t time_ps = 0;
  int32_t row = 0;  // 1-based report row; 0 means not set
};

using EthernetReportPacketList = QVector<EthernetReportPacket>;
