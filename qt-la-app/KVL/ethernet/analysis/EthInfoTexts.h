#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct SomeIpMessage;
struct SomeIpSdEntry;

// The Info column's pieces: one-line summaries of packet layers. Offsets are
// into the packet data (the bytes after the outer type field); every read is
// bounded by the data.
QString LowerHexText(uint64_t value, int digits);
QString IcmpInfoText(const QByteArray& data, int offset, bool is_icmpv6, uint8_t& highlight);
QString DnsInfoText(const QByteArray& data, int offset, int length);
QString DhcpInfoText(const QByteArray& data, int offset, int length);
QString PayloadFirstLine(const QByteArray& data, int offset, int length);
QString SomeIpInfoText(const SomeIpMessage& message);
QString SomeIpMessageTypeShortName(uint8_t type);
QString SomeIpSdEntryShortName(const SomeIpSdEntry& entry);
QString TcpFlagsText(uint16_t flags);
QString PtpMessageTypeName(const QByteArray& data, int offset);
uint16_t ReadBigEndian16(const QByteArray& data, int offset);
uint32_t ReadBigEndian32(const QByteArray& data, int offset);

// The type after at most one VLAN tag and the tag's length (0 or 4).
void InnerTypeAndTagOffset(uint16_t ethertype, const QByteArray& data, uint16_t& inner_type, int& tag_offset);
