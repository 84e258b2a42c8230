#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The FPGA images of the stand-in packs. The real images belong to the
// hardware; ours are simulator images (SimFpgaImage) whose length and bytes
// are a deterministic function of the firmware id and the entry type, so
// the simulator accepts them and a test can tell, byte for byte, that an
// image is the one the pack holds for that id.
namespace standin {

std::vector<uint8_t> firmwareImage(uint32_t id, uint8_t type);

// True when bytes are exactly firmwareImage(id, type).
bool isFirmwareImage(const uint8_t* bytes, size_t size, uint32_t id, uint8_t type);

}  // namespace standin
