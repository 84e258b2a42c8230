#pragma once
// Packs the 88-byte clause section of a trigger record into the 89-byte
// form the device's trigger engine reads (the common clause payload that
// opens every protocol trigger command image at byte 48).
#include <cstdint>

constexpr int kClausePayloadSize = 89;

// Writes all 89 bytes of out and returns 89.
int PackClauseCommon(const uint8_t* clauseSection, uint8_t* out, bool extended);
