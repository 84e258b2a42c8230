#pragma once

#include "records/I2CBusRecordWriter.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// SMBus transfers played two ways for the cross-checks: as logic samples
// (SCL channel 0, SDA channel 1, 10 samples a bit at 1 MHz) for sigrok-cli,
// and as the analyzer's records (50 ticks of 50 MHz a sample) for the
// module. A transfer is a list of segments, each after a START (the first)
// or a repeated START, ended by one STOP.
class SMBusBusScript {
 public:
  static constexpr int kSamplesPerBit = 10;
  static constexpr quint64 kTicksPerSample = 50;

  struct Byte {
    uint8_t value;
    bool nack;
  };
  using Segment = std::vector<Byte>;

  void Transfer(const std::vector<Segment>& segments) {
    if (samples_.empty()) Emit(20);
    for (size_t s = 0; s < segments.size(); ++s) {
      Start(s > 0);
      for (const Byte& b : segments[s]) SendByte(b.value, b.nack);
    }
    Stop();
  }

  const std::vector<uint8_t>& samples() const { return samples_; }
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

  void Emit(int n) {
    for (int i = 0; i < n; ++i) samples_.push_back(uint8_t(scl_ | sda_ << 1));
  }
  void Start(bool repeated) {
    if (repeated) {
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
  void SendByte(uint8_t v, bool nack) {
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

  int scl_ = 1;
  int sda_ = 1;
  std::vector<uint8_t> samples_;
  std::vector<Event> events_;
};
