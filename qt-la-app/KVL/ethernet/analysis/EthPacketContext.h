#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

struct EthernetReportPacket;
struct EthPacketRow;
struct SomeIpMessage;
class EthFrameInfo;

// What the analysis steps learn about the packet in hand; lives for one
// packet. `packet` is the captured packet or the datagram rebuilt from
// fragments, `frame` its decoding.
struct EthPacketContext {
  const EthernetReportPacket* packet = nullptr;
  const EthFrameInfo* frame = nullptr;
  int32_t length = 0;  // data + 14; for a rebuilt datagram its data size
  bool reassembled = false;
  bool has_ip = false;
  QString src_ip;
  QString dst_ip;
  bool is_udp = false;
  bool is_tcp = false;
  uint16_t src_port = 0;
  uint16_t dst_port = 0;
  QString src_endpoint;  // address:port, [address]:port for IPv6
  QString dst_endpoint;

  // The row's protocol path, addresses, Protocol and Info texts and
  // highlight class from the decoded frame. `someip` are the SOME/IP
  // messages found in this packet; `fragments` the fragment count of the
  // datagram it completed (0 for none).
  void FillRowTexts(const QStringList& stack, const QVector<SomeIpMessage>& someip, bool someip_stream,
                    int fragments, EthPacketRow& row) const;
};
