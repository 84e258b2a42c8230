#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class EthFrameInfo;

// The packet list's final Protocol column text: the classified name refined
// by EtherType, port and payload signatures.
QString RefineProtocolName(const QString& protocol, const EthFrameInfo& frame, const QByteArray& data,
                           int tag_offset, uint16_t inner_type, bool has_someip_messages);
QString TlsVersionName(uint8_t major, uint8_t minor);
bool IsBroadcastMacText(const QString& text);
