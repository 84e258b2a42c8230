#pragma once

#include <cstdint>
#include <vector>

#include "ClockedSerialBus.h"
#include "EspiBus.h"

// The sample-level truth of one simulated capture: the level of every
// channel at every sample, and the traffic that was put on the wires. Tests
// compare what reaches the host with this copy.
namespace simanalyzer {

// What the engine plays on the low eight channels.
enum BusScript : int {
  kBusStandard = 0,   // I2C, SPI, UART (the channels below)
  kBusEspi = 1,       // eSPI on channels 0-7 (EspiBus wire order), single and quad I/O
  kBusMicrowire = 2,  // a 93xx46A serial EEPROM: CS 0, SK 1, DI 2, DO 3
  kBusSafeSpi = 3,    // SafeSPI 32-bit out-of-frame: CS 0 (low), SCK 1, MOSI 2, MISO 3
};

struct CaptureSettings {
  uint64_t sampleRateHz = 100000000;  // the rate the settings encode
  uint32_t channelMask = 0xFFFF;      // channels the capture keeps
  int channelWidth = 16;              // 8, 16 or 32 channels per sample
  uint64_t sampleCount = 1u << 20;
  int busScript = kBusStandard;
};

// Channels the engine drives (the rest stay low, apart from the counter).
enum SimChannel : int {
  kI2cScl = 0,
  kI2cSda = 1,
  kSpiClock = 2,
  kSpiMosi = 3,
  kSpiMiso = 4,
  kSpiSelect = 5,
  kUartTx = 6,
  kCounterFirst = 8,  // channels 8.. count samples (bit 0 toggles every sample)
};

// One I2C transfer as played: the sample of its START, of the end of each
// byte's acknowledge bit and of its STOP; the address byte comes first.
struct I2cTransferTruth {
  uint64_t start = 0;
  std::vector<uint8_t> bytes;
  std::vector<uint64_t> byteEnds;
  uint64_t stop = 0;
};

struct SampleTruth {
  CaptureSettings settings;
  std::vector<uint32_t> samples;  // bit c = level of channel c, after the channel mask
  uint8_t i2cAddress = 0;         // 7-bit address of the I2C writes
  std::vector<uint8_t> i2cBytes;  // data bytes written over I2C (all acknowledged)
  std::vector<I2cTransferTruth> i2cTransfers;
  std::vector<uint8_t> spiMosi;
  std::vector<uint8_t> spiMiso;
  std::vector<uint8_t> uartBytes;
  uint32_t uartBaud = 0;
  std::vector<EspiTransaction> espi;  // the eSPI script's transactions
  std::vector<MicrowireCommand> microwire;
  std::vector<SafeSpiFrameTruth> safeSpi;
};

}  // namespace simanalyzer
