#pragma once

#include <cstdint>

// Picture size from an H.264 sequence parameter set NAL unit (header byte
// included). False when the unit is too short, malformed, or gives a size
// outside 16..16384.
bool H264SpsPictureSize(const uint8_t* nal, int length, uint16_t& width, uint16_t& height);
