#pragma once

#include <cstddef>
#include <cstdint>

#include "pa/espi/eSPIByteBuffer.h"

// The CRC-8 of eSPI packets: polynomial x^8 + x^2 + x + 1 (07h), initial
// value 0, most significant bit first, no final inversion.
uint8_t eSPICrc8Bytes(const uint8_t* bytes, size_t count);

// The CRC of what the buffer collected so far, which it then forgets: each
// phase of a transaction starts its own CRC. 0 for an empty buffer.
uint8_t eSPICrc8(eSPIByteBuffer& buffer);
