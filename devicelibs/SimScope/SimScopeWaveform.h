#pragma once

#include <cstdint>
#include <vector>

// The known waveform of each simulated channel: offset-binary samples of a
// sine whose period grows with the channel number, so each channel and each
// position can be told apart, and line feeds occur inside the data.
namespace simscope {

uint8_t WaveformSample(int channel, int index);
std::vector<uint8_t> Waveform(int channel, int points);

}  // namespace simscope
