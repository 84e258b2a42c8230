#pragma once

#include <cstdint>

// Plays a complete RIFF/WAVE file image (its size is the little-endian word
// at byte 4 plus 8) through the system's media player and returns when the
// playback ends or *stop becomes non-zero. The image goes through a file of
// a fresh temporary folder, removed again whatever happened. Returns 1 when
// the sound was played (or stopped), 0 when it could not be: no temporary
// file, no application object, or no audio output (machines without a
// sound device).
int32_t PlayWaveImage(const uint8_t* image, const volatile int32_t* stop);
