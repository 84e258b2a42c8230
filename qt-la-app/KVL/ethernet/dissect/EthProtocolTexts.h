#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct EthAafHeader;
struct EthCvfHeader;

// The vocabulary of the Ethernet engine: names of EtherTypes, ports, SAPs,
// DoIP payload types and NAL units, and the formatters every dissector uses.
// Pure functions, safe on any thread.
QString EtherTypeShortName(uint16_t type);
QString EtherTypeDescription(uint16_t type);
QString EtherTypeText(uint16_t type);
QString NamedEtherTypeText(uint16_t type);
QString CutAtSpaceOrParen(const QString& text);
QString WellKnownPortName(bool is_tcp, uint16_t port);
QString LlcSapName(uint8_t sap);
QString DoipPayloadTypeName(uint16_t type);
QString H264NalTypeName(uint8_t type);
QString CvfFormatSubtypeName(const EthCvfHeader& cvf);
uint32_t AafSampleRate(const EthAafHeader& aaf);
uint32_t AafSampleRateOfCode(uint8_t nsr);
QString ArpOpcodeName(uint16_t opcode);
QString DhcpMessageTypeName(uint8_t type);
QString RcpWriteOpName(uint32_t code);
QString DecimalText(int64_t value);
QString HexValueText(uint32_t value, int width);
QString Ipv4Text(const uint8_t* bytes);
QString Ipv6Text(const uint8_t* bytes);
QString MacText(const uint8_t* bytes);
QString NormalizeHexId(const QString& text);
QString PrintableText(const uint8_t* bytes, int count);
