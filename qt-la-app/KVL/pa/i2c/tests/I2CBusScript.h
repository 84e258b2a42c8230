#pragma once

#include "records/I2CBusRecordWriter.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// A random I2C bus script for the cross-checks: transfers with 7-bit
// addresses (0x28 among them), NACKs, repeated STARTs and fixed 10-bit
// cases, played as logic samples (SCL channel 0, SDA channel 1, 10 samples a
// bit at 1 MHz) and as the analyzer's records (50 ticks of 50 MHz a sample).
class I2CBusScript {
 public:
  static constexpr int kSamplesPerBit = 10;
  static constexpr quint64 kTicksPerSample = 50;

  explicit I2CBusScript(quint32 seed, int transfers = 40) : seed_(seed) { Generate(transfers); }

  const std::vector<uint8_t>& samples() const { return samples_; }
  // The records at recordBytes each.
  std::vector<uint8_t> Records(int recordBytes) const {
    std::vector<uint8_t> out;
    sim::I2CBusRecordWriter w(out, recordBytes);
    quint64 last = 0;
    for (const Event& e : events_) {
      w.Record((e.sample - last) * kTicksPerSample, e.word);
      last = e.sample;
    }
    return out;
  }

 private:
  struct Event {
    quint64 sample;
    uint32_t word;
  };

  quint32 Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return seed_ >> 8;
  }
  void Emit(int n) {
    for (int i = 0; i < n; ++i) samples_.push_back(uint8_t(scl_ | sda_ << 1));
  }
  void Start(bool repeated) {
    if (repeated) {
      // Release SDA while SCL is low, then raise SCL.
      sda_ = 1;
      Emit(kSamplesPerBit / 4);
      scl_ = 1;
      Emit(kSamplesPerBit / 4);
    }
    sda_ = 0;
    events_.push_back({samples_.size(),
                       repeated ? sim::I2CBusRecordWriter::kRepeatedStart : sim::I2CBusRecordWriter::kStart});
    Emit(kSamplesPerBit / 2);
    scl_ = 0;
    Emit(kSamplesPerBit / 2);
  }
  void Bit(int b) {
    sda_ = b;
    Emit(kSamplesPerBit / 4);
    scl_ = 1;
    Emit(kSamplesPerBit / 2);
    scl_ = 0;
    Emit(kSamplesPerBit / 4);
  }
  void Byte(uint8_t v, bool nack) {
    for (int i = 7; i >= 0; --i) Bit((v >> i) & 1);
    Bit(nack ? 1 : 0);
    events_.push_back({samples_.size(), sim::I2CBusRecordWriter::ByteWord(v, nack)});
  }
  void Stop() {
    sda_ = 0;
    Emit(kSamplesPerBit / 4);
    scl_ = 1;
    Emit(kSamplesPerBit / 4);
    sda_ = 1;
    events_.push_back({samples_.size(), sim::I2CBusRecordWriter::kStop});
    Emit(kSamplesPerBit * 2);
  }
  void Data(int count, bool read) {
    for (int i = 0; i < count; ++i) {
      // A reader NACKs its last byte; a target now and then refuses a write.
      const bool nack = read ? i == count - 1 : Next() % 8 == 0;
      Byte(uint8_t(Next()), nack);
    }
  }

  void Generate(int transfers) {
    Emit(20);
    for (int t = 0; t < transfers; ++t) {
      const quint32 kind = Next() % 10;
      if (kind == 0) {
        // 10-bit write, then its read half after a repeated START.
        const int address = int(Next() % 1024);
        Start(false);
        Byte(uint8_t(0xF0 | ((address >> 7) & 6)), false);
        Byte(uint8_t(address), false);
        Data(1 + int(Next() % 3), false);
        Start(true);
        Byte(uint8_t(0xF1 | ((address >> 7) & 6)), false);
        Data(1 + int(Next() % 3), true);
        Stop();
        continue;
      }
      const int address = kind < 4 ? 0x28 : (kind < 6 ? 0x50 : 0x08 + int(Next() % 0x70));
      const bool read = Next() % 2 == 1;
      const bool addressNack = Next() % 10 == 0;
      Start(false);
      Byte(uint8_t(address << 1 | (read ? 1 : 0)), addressNack);
      if (!addressNack) {
        Data(int(Next() % 5), read);
        if (!read && Next() % 3 == 0) {
          // A register read: the write, then a repeated START.
          Start(true);
          Byte(uint8_t(address << 1 | 1), false);
          Data(1 + int(Next() % 4), true);
        }
      }
      Stop();
    }
  }

  quint32 seed_;
  int scl_ = 1;
  int sda_ = 1;
  std::vector<uint8_t> samples_;
  std::vector<Event> events_;
};
