#pragma once

#include <cstdint>
#include <vector>

// Demonstration captures for the stand-in packs: what a demonstration model
// "captures" when no analyzer is attached. One 32-bit little-endian sample
// word per sample, channel n in bit n, carrying real-looking bus traffic:
//   channels 0, 1   I2C SCL, SDA (register writes and reads, ACKed)
//   channels 2-5    SPI SCK, MOSI, MISO, CS# (mode 0, MSB first)
//   channels 6, 7   UART TX, RX (8N1, LSB first, text lines)
//   channels 8-15   a counter, one step every 64 samples
// The bit timing is in samples (the demonstration has no real clock).
namespace standin {

struct DemoCaptureTiming {
  uint32_t i2cHalfBit = 25;  // samples per half SCL period
  uint32_t spiHalfBit = 8;   // samples per half SCK period
  uint32_t uartBit = 40;     // samples per UART bit
};

std::vector<uint8_t> demoCapture(uint32_t samples = 262144, const DemoCaptureTiming& timing = {});

// The UART text the demonstration capture sends on TX, repeated.
const char* demoUartText();

}  // namespace standin
