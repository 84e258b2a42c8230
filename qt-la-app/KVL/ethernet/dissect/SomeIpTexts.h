#pragma once

#include <QString>

#include <cstdint>

// Texts of the SOME/IP vocabulary: message types, return codes, SD entry
// types and the transport protocol of an SD endpoint option.
QString SomeIpMessageTypeName(uint8_t type);
QString SomeIpReturnCodeName(uint8_t code);
QString SomeIpSdEntryTypeName(uint8_t type, uint32_t ttl);
QString SomeIpOptionProtocolText(uint8_t protocol);
bool SomeIpMessageTypeAccepted(uint8_t type);
