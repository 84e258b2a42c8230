#pragma once

#include "ethernet/dissect/AcfMessage.h"
#include "ethernet/dissect/EthDetailSection.h"

#include <QString>
#include <QVector>

#include <cstdint>

// The protocol dissectors the frame decoding calls at its fixed points. Each
// appends at most one detail section and writes nothing else of the frame;
// each stays within the `length` bytes it is given.
using EthDetailList = QVector<EthDetailSection>;

class EthFrameInfo;

void DissectArp(const uint8_t* bytes, int32_t length, bool is_rarp, EthDetailList& details);
void DissectIcmp(const uint8_t* bytes, int32_t length, bool is_ipv6, EthDetailList& details);
void DissectNdOptions(const uint8_t* bytes, int32_t length, int32_t start, EthDetailSection& section);
void DissectIgmp(const uint8_t* bytes, int32_t length, EthDetailList& details);
void DissectDhcp(const uint8_t* bytes, int32_t length, EthDetailList& details);
void DissectDns(const uint8_t* bytes, int32_t length, bool is_tcp, EthDetailList& details);
void DissectSip(const uint8_t* bytes, int32_t length, EthDetailList& details);
int DissectEtherCat(const uint8_t* bytes, int32_t length, bool over_udp, EthDetailList& details);
// NTSCF (0x82) and TSCF (0x05) headers and their ACF messages, OPEN Alliance
// RCP ones among them; `frame` gives the addresses for the endpoint lookup.
void DissectAvtpControl(const uint8_t* bytes, int32_t length, const EthFrameInfo& frame,
                        EthDetailList& details, QVector<AcfMessage>& messages);
// Frames one RCP message (type 13 or 14) into the record and section.
void DissectRcpMessage(const uint8_t* bytes, int32_t length, const QString& dst, const QString& src,
                       EthDetailSection& section, AcfMessage& message);
QString RcpDescribePayload(const AcfMessage& message, EthDetailSection& section);

QString IcmpTypeName(uint8_t type);
QString IcmpCodeName(uint8_t type, uint8_t code);
QString Icmpv6TypeName(uint8_t type);
QString Icmpv6CodeName(uint8_t type, uint8_t code);
QString IgmpTypeName(uint8_t type);
QString IgmpRecordTypeName(uint8_t record_type);
QString DhcpOptionName(uint8_t code);
QString FormatHexBytes(const uint8_t* bytes, int32_t count, int32_t max_shown);
int32_t DnsReadName(const uint8_t* message, int32_t message_length, int32_t offset, QString& name_out);
QString DnsRecordDataText(const uint8_t* message, int32_t message_length, uint16_t type, int32_t data_offset,
                          int32_t data_length);
QString DnsTypeName(uint16_t type);
QString DnsClassName(uint16_t dns_class);
QString EtherCatCommandName(uint8_t command);
QString AcfMessageTypeName(uint8_t type);
QString FormatHexBytesWithTotal(const QByteArray& bytes, int max_count);
QString RcpErrorName(int32_t code);
QString RcpIoList(uint32_t pins);
QString RcpRegisterName(const QString& endpoint_type, int32_t address);
