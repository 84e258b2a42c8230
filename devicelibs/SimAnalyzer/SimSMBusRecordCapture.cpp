#include "SimSMBusRecordCapture.h"

#include "records/I2CBusRecordWriter.h"

namespace simanalyzer {

namespace {

// One byte with its acknowledge bit at 100 kHz, in ticks of 50 MHz.
constexpr uint64_t kByteTicks = 4500;
constexpr uint64_t kGapTicks = 20000;

}  // namespace

uint8_t SimSMBusRecordCapture::Pec(const std::vector<uint8_t>& bytes) {
  uint8_t crc = 0;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = static_cast<uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

std::vector<SimSMBusRecordCapture::Transfer> SimSMBusRecordCapture::Script() {
  return {
      {{0x16, 0x09}, {0x17, 0xE0, 0x2E}},                     // Voltage 12000 mV
      {{0x16, 0x0A}, {0x17, 0xF6, 0xFF}},                     // Current -10 mA
      {{0x16, 0x16}, {0x17, 0x80, 0x00}},                     // BatteryStatus INITIALIZED
      {{0x16, 0x1B}, {0x17, 0x6B, 0x4A}},                     // ManufactureDate 11/3/2017
      {{0x16, 0x20}, {0x17, 0x05, 'T', 'e', 'l', 'v', 'o'}},  // ManufacturerName
      {{0xA0, 0x02}, {0xA1, 0x0B}},                           // SPD: DDR3 SDRAM
      {{0xA0, 0x0A}, {0xA1, 0x01}},                           // SPD: MTB dividend
      {{0xA0, 0x0B}, {0xA1, 0x08}},                           // SPD: MTB divisor
      {{0xA0, 0x0C}, {0xA1, 0x0A}},                           // SPD: tCKmin 1.25 ns
      {{0x80, 0x20}, {0x81, 0x17}},                           // PMBus VOUT_MODE
      {{0x80, 0x8B}, {0x81, 0x00, 0x0C}},                     // PMBus READ_VOUT
      {{0x80, 0x21, 0x00, 0x0C}, {}},                         // PMBus VOUT_COMMAND write
  };
}

std::vector<uint8_t> SimSMBusRecordCapture::make(const SampleTruth& truth, int recordBytes) {
  std::vector<uint8_t> out;
  sim::I2CBusRecordWriter writer(out, recordBytes);
  const std::vector<Transfer> script = Script();
  const uint64_t end = truth.settings.sampleCount;
  uint64_t at = 0;
  uint64_t gap = kGapTicks;
  for (size_t n = 0; at + 40 * kByteTicks < end; ++n) {
    const Transfer& t = script[n % script.size()];
    std::vector<uint8_t> covered = t.write;
    covered.insert(covered.end(), t.read.begin(), t.read.end());
    const uint8_t pec = Pec(covered);
    writer.Start(gap);
    at += gap;
    for (size_t i = 0; i < t.write.size(); ++i) writer.Byte(kByteTicks, t.write[i]);
    at += kByteTicks * t.write.size();
    if (t.write.size() > 2 || t.read.empty()) {
      writer.Byte(kByteTicks, pec);
      at += kByteTicks;
    }
    if (!t.read.empty()) {
      writer.RepeatedStart(kByteTicks / 2);
      for (size_t i = 0; i < t.read.size(); ++i) writer.Byte(kByteTicks, t.read[i]);
      // The host NACKs the last byte it reads: the PEC.
      writer.Byte(kByteTicks, pec, true);
      at += kByteTicks / 2 + kByteTicks * (t.read.size() + 1);
    }
    writer.Stop(kByteTicks / 2);
    at += kByteTicks / 2;
    gap = kGapTicks;
  }
  return out;
}

}  // namespace simanalyzer
