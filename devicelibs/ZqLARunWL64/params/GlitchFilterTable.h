#pragma once

#include <cstddef>
#include <cstdint>

namespace zqparams {

// The glitch-filter table: one nibble per channel, two channels per byte,
// the lower channel in the low nibble. `channelShift` moves every channel up
// by that many nibbles (the XWT table starts at nibble 1). Channels whose
// nibble would fall beyond the table are dropped: the bytes after the table
// hold other settings (the XWT threshold codes).
template <typename Image>
void WriteGlitchFilterTable(Image& image, std::size_t tableAt, std::size_t tableSize, int maxChannels,
                            int channelShift, const uint8_t* maskBytes, int byteCount, int value) {
  image.Zero(tableAt, tableSize);
  if (maskBytes == nullptr || byteCount <= 0) return;
  const int channels = byteCount > maxChannels / 8 ? maxChannels : byteCount * 8;
  for (int c = 0; c < channels; ++c) {
    if (((maskBytes[c / 8] >> (c % 8)) & 1) == 0) continue;
    const int nibble = c + channelShift;
    const std::size_t at = static_cast<std::size_t>(nibble / 2);
    if (at >= tableSize) continue;
    const uint8_t shifted = static_cast<uint8_t>(static_cast<uint32_t>(value) << (4 * (nibble % 2)));
    image.SetU8(tableAt + at, static_cast<uint8_t>(image.U8(tableAt + at) | shifted));
  }
}

}  // namespace zqparams
