#pragma once

#include <QString>

#include <cstdint>

// Names of IP protocol numbers, TCP/UDP ports with their service, and AVTP
// subtypes with the flag that the subtype carries a control-format header.
QString IpProtocolName(uint8_t protocol);
QString PortText(bool is_tcp, uint16_t port);
QString AvtpSubtypeName(uint8_t subtype, bool& is_control);
