#pragma once

#include "ethernet/window/EthRptCell.h"

#include <QColor>
#include <QString>

#include <cstdint>

// Small helpers of the report's column definitions: packet row colours by
// the engine's colour class, address texts as numbers or split into host
// and port, and the SOME/IP-SD time-to-live text.

// An invalid colour (the view's own) for classes outside 1..11.
QColor PacketRowBackground(uint8_t colour_class);
QColor PacketRowForeground(uint8_t colour_class);
// The first 12 hexadecimal digits of the text as a number; 0 when none.
uint64_t MacTextToNumber(const QString& text);
// "[v6]:port" splits at its "]:", anything else at its last colon; without
// a split position above 0 the address is the whole text, the port empty.
void SplitAddressPort(const QString& text, QString* address, QString* port);
QString SdTtlText(int32_t ttl);
// "Info" reads "Note"; any other severity text stays as it is.
QString SeverityDisplayText(const QString& severity);
// The background of an expert item by its severity text.
QColor SeverityBackground(const QString& severity);
// "%1 / %2" of the bytes received and the total, "?" for a total still
// unknown (negative); the bytes received sort.
EthRptCell GotOfTotalCell(int64_t got, int64_t total);
// An IP identification: four upper-case digits below 0x10000, else eight.
EthRptCell IpIdentCell(uint32_t ident);
// Packets per second of an AVTP stream, 1 decimal; empty (sorting first)
// without two packets at different times.
EthRptCell AvtpRateCell(int32_t packets, int64_t first_ps, int64_t last_ps);
