#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

// Text formatters shared by the analysis and the Ethernet report's tables.
QString FormatDurationUnits(uint64_t picoseconds);
QString FormatPsAsSeconds(uint64_t picoseconds);
QString FormatHex16(uint16_t value);
QString FormatHex8(uint8_t value);
QString EndpointText(const QString& address, uint16_t port);
QString FormatHexDump(const QByteArray& bytes, int max_bytes);
QString SomeIpServiceText(uint16_t service_id);
QString SomeIpMethodText(uint16_t service_id, uint16_t method_id);
QString SomeIpServiceCategory(uint16_t service_id);
QChar HierarchyPathSeparator();
