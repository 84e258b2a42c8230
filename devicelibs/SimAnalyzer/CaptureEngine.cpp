#include "CaptureEngine.h"

#include <algorithm>

namespace simanalyzer {
namespace {

// Level changes of one channel: sample index from which the level holds.
class Track {
 public:
  explicit Track(bool idle) : idle_(idle) {}
  void set(uint64_t at, bool level) { edges_.push_back({at, level}); }
  bool idle() const { return idle_; }
  const std::vector<std::pair<uint64_t, bool>>& edges() const { return edges_; }

 private:
  bool idle_;
  std::vector<std::pair<uint64_t, bool>> edges_;
};

uint32_t nextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// Samples per period of a bus clock, at least 2 so both halves show.
uint64_t samplesPer(uint64_t rate, uint64_t busHz) { return std::max<uint64_t>(2, rate / busHz); }

void i2cTraffic(SampleTruth& t, Track& scl, Track& sda, uint32_t& rng) {
  const uint64_t bit = samplesPer(t.settings.sampleRateHz, 100000);
  const uint64_t q = std::max<uint64_t>(1, bit / 4);
  t.i2cAddress = 0x50;
  uint64_t at = bit * 2;
  while (at + bit * 40 < t.settings.sampleCount) {
    I2cTransferTruth transfer;
    transfer.start = at;
    // Start: SDA falls while SCL is high.
    sda.set(at, false);
    at += q;
    scl.set(at, false);
    auto sendBit = [&](bool b) {
      sda.set(at + q, b);
      scl.set(at + 2 * q, true);
      scl.set(at + 4 * q, false);
      at += bit;
    };
    auto sendByte = [&](uint8_t byte) {
      for (int i = 7; i >= 0; --i) sendBit((byte >> i) & 1);
      sendBit(false);  // acknowledge from the target
      transfer.bytes.push_back(byte);
      transfer.byteEnds.push_back(at);
    };
    sendByte(static_cast<uint8_t>(t.i2cAddress << 1));
    const int count = 1 + static_cast<int>(nextRandom(rng) % 3);
    for (int i = 0; i < count; ++i) {
      const uint8_t data = static_cast<uint8_t>(nextRandom(rng));
      sendByte(data);
      t.i2cBytes.push_back(data);
    }
    // Stop: SDA rises while SCL is high.
    sda.set(at + q, false);
    scl.set(at + 2 * q, true);
    sda.set(at + 3 * q, true);
    transfer.stop = at + 3 * q;
    t.i2cTransfers.push_back(std::move(transfer));
    at += bit * 6;
  }
}

void spiTraffic(SampleTruth& t, Track& clock, Track& mosi, Track& miso, Track& select, uint32_t& rng) {
  const uint64_t bit = samplesPer(t.settings.sampleRateHz, 1000000);
  const uint64_t half = std::max<uint64_t>(1, bit / 2);
  uint64_t at = bit * 3;
  while (at + bit * 40 < t.settings.sampleCount) {
    select.set(at, false);
    at += half;
    for (int n = 0; n < 2; ++n) {
      const uint8_t out = static_cast<uint8_t>(nextRandom(rng));
      const uint8_t in = static_cast<uint8_t>(nextRandom(rng));
      for (int i = 7; i >= 0; --i) {
        mosi.set(at, (out >> i) & 1);
        miso.set(at, (in >> i) & 1);
        clock.set(at + half, true);
        clock.set(at + bit, false);
        at += bit;
      }
      t.spiMosi.push_back(out);
      t.spiMiso.push_back(in);
    }
    select.set(at + half, true);
    at += bit * 8;
  }
}

void uartTraffic(SampleTruth& t, Track& tx, uint32_t& rng) {
  t.uartBaud = 115200;
  const uint64_t bit = samplesPer(t.settings.sampleRateHz, t.uartBaud);
  uint64_t at = bit * 5;
  while (at + bit * 12 < t.settings.sampleCount) {
    const uint8_t byte = static_cast<uint8_t>('A' + nextRandom(rng) % 26);
    tx.set(at, false);
    for (int i = 0; i < 8; ++i) tx.set(at + bit * (1 + i), (byte >> i) & 1);
    tx.set(at + bit * 9, true);
    t.uartBytes.push_back(byte);
    at += bit * 12;
  }
}

// The eSPI script: single I/O transactions (a status read, an EC command
// write, an EC data read with wait states, a status with an appended
// virtual wire), an alert on I/O 1, a switch to quad I/O, quad transactions
// (one with a spoilt response CRC) and the switch back, over and over.
void espiTraffic(SampleTruth& t) {
  const uint64_t half = std::max<uint64_t>(3, t.settings.sampleRateHz / 10000000);
  EspiBus bus(half);
  bus.Wait(16 * half);
  const std::vector<uint8_t> status = {0x0F, 0x03};
  auto with = [&](std::vector<uint8_t> head) {
    head.insert(head.end(), status.begin(), status.end());
    return head;
  };
  uint8_t counter = 0;
  while (bus.Now() + 4000 * half < t.settings.sampleCount) {
    bus.Transaction({0x25}, with({0x08}), 1);
    bus.Transaction({0x44, 0x00, 0x66, 0x80}, with({0x08}), 1);
    bus.Transaction({0x40, 0x00, 0x62}, with({0x08, counter}), 1, 2);
    bus.AlertPulse(EspiBus::kIO1, 20 * half);
    bus.Transaction({0x25}, with({0x88, 0x00, 0x03, 0x22}), 1);
    bus.Transaction({0x22, 0x00, 0x08, 0x00, 0x00, 0x00, 0x0B}, with({0x08}), 1);
    bus.Transaction({0x25}, with({0x08}), 4);
    bus.Transaction({0x40, 0x00, 0x11}, with({0x08, uint8_t(0x5A ^ counter)}), 4);
    bus.Transaction({0x4F, 0x00, 0x00, 0x10, 0x00, 0x12, 0x34, 0x56, counter}, with({0x08}), 4, 0, false,
                    true);
    bus.Transaction({0x21, 0x00, 0x08}, with({0x08, 0x00, 0x00, 0x00, 0x0B}), 4);
    bus.Transaction({0x22, 0x00, 0x08, 0x00, 0x00, 0x00, 0x03}, with({0x08}), 4);
    bus.Wait(40 * half);
    ++counter;
  }
  t.espi = bus.Truth();
  const auto& runs = bus.Runs();
  for (size_t r = 0; r < runs.size(); ++r) {
    const uint64_t from = std::min<uint64_t>(runs[r].first, t.samples.size());
    const uint64_t to =
        r + 1 < runs.size() ? std::min<uint64_t>(runs[r + 1].first, t.samples.size()) : t.samples.size();
    for (uint64_t i = from; i < to; ++i) t.samples[i] = (t.samples[i] & ~0xFFu) | runs[r].second;
  }
}

void renderRuns(const std::vector<std::pair<uint64_t, uint8_t>>& runs, SampleTruth& t) {
  for (size_t r = 0; r < runs.size(); ++r) {
    const uint64_t from = std::min<uint64_t>(runs[r].first, t.samples.size());
    const uint64_t to =
        r + 1 < runs.size() ? std::min<uint64_t>(runs[r + 1].first, t.samples.size()) : t.samples.size();
    for (uint64_t i = from; i < to; ++i) t.samples[i] = (t.samples[i] & ~0xFu) | runs[r].second;
  }
}

// The Microwire script: a 93xx46A session at 1 MHz (EWEN, WRITE, a READ
// of two words, WRAL, ERASE, EWDS), over and over; chip select active high,
// DO driven by the part after each rising SK edge.
void microwireTraffic(SampleTruth& t) {
  const uint64_t half = std::max<uint64_t>(3, t.settings.sampleRateHz / 2000000);
  ClockedSerialBus bus(half, 0);
  bus.Wait(20 * half);
  uint8_t counter = 0;
  auto command = [&](uint32_t opcode, uint32_t address, std::vector<uint8_t> written,
                     std::vector<uint8_t> read) {
    MicrowireCommand truth;
    truth.opcode = opcode;
    truth.address = address;
    truth.start = bus.Now();
    bus.Set(ClockedSerialBus::kSelect, true);
    bus.Wait(half);
    bus.Period(true, -1);
    for (int i = 1; i >= 0; --i) bus.Period((opcode >> i) & 1, -1);
    for (int i = 6; i >= 0; --i) bus.Period((address >> i) & 1, i == 0 && !read.empty() ? 0 : -1);
    for (uint8_t w : written) {
      for (int i = 7; i >= 0; --i) bus.Period((w >> i) & 1, -1);
      truth.words.push_back(w);
    }
    for (uint8_t w : read) {
      for (int i = 7; i >= 0; --i) bus.Period(false, (w >> i) & 1);
      truth.words.push_back(w);
    }
    bus.Wait(half);
    bus.Set(ClockedSerialBus::kSelect, false);
    bus.Set(ClockedSerialBus::kToDevice, false);
    bus.Set(ClockedSerialBus::kFromDevice, false);
    bus.Wait(10 * half);
    t.microwire.push_back(truth);
  };
  while (bus.Now() + 400 * half < t.settings.sampleCount) {
    const uint32_t address = (0x10u + counter) & 0x7F;
    command(0, 0x60, {}, {});  // EWEN: 11 and five don't-care bits
    command(1, address, {uint8_t(0x41 + counter % 26)}, {});
    command(2, address, {}, {uint8_t(0x41 + counter % 26), uint8_t(0x61 + counter % 26)});
    command(0, 0x20, {0x5A}, {});  // WRAL
    command(3, (address + 1) & 0x7F, {}, {});
    command(0, 0x00, {}, {});  // EWDS
    ++counter;
  }
  renderRuns(bus.Runs(), t);
}

// The SafeSPI script: 32-bit out-of-frame frames at 5 MHz, requests with
// incrementing target addresses and sensor responses, every fifth response
// with a spoilt check word.
void safeSpiTraffic(SampleTruth& t) {
  const uint64_t half = std::max<uint64_t>(3, t.settings.sampleRateHz / 10000000);
  ClockedSerialBus bus(half, ClockedSerialBus::kSelect);
  bus.Wait(20 * half);
  uint32_t counter = 0;
  while (bus.Now() + 120 * half < t.settings.sampleCount) {
    SafeSpiFrameTruth f;
    uint32_t mosi = (counter & 0x3FFu) << 22 | 1u << 21 | (0x1000u + counter) << 3;
    f.mosi = mosi | ClockedSerialBus::SafeSpiCrc3(mosi);
    uint32_t miso = 1u << 31 | ((counter + 0x3FF) & 0x3FFu) << 21 | ((0xA000u + 7 * counter) & 0xFFFF) << 4;
    f.miso = miso | ClockedSerialBus::SafeSpiCrc3(miso);
    f.misoCheckValid = counter % 5 != 4;
    if (!f.misoCheckValid) f.miso ^= 1;
    f.start = bus.Now();
    bus.Set(ClockedSerialBus::kSelect, false);
    bus.Wait(half);
    for (int i = 31; i >= 0; --i) bus.SpiBit((f.mosi >> i) & 1, (f.miso >> i) & 1);
    bus.Wait(half);
    bus.Set(ClockedSerialBus::kSelect, true);
    bus.Set(ClockedSerialBus::kToDevice, false);
    bus.Set(ClockedSerialBus::kFromDevice, false);
    bus.Wait(8 * half);
    t.safeSpi.push_back(f);
    ++counter;
  }
  renderRuns(bus.Runs(), t);
}

void render(const Track& track, int channel, std::vector<uint32_t>& samples) {
  const uint32_t bit = 1u << channel;
  bool level = track.idle();
  uint64_t from = 0;
  auto fill = [&](uint64_t to) {
    to = std::min<uint64_t>(to, samples.size());
    if (level)
      for (uint64_t i = from; i < to; ++i) samples[i] |= bit;
    from = std::max(from, to);
  };
  for (const auto& [at, newLevel] : track.edges()) {
    fill(at);
    level = newLevel;
  }
  fill(samples.size());
}

}  // namespace

SampleTruth CaptureEngine::capture(const CaptureSettings& settings, uint32_t seed) {
  SampleTruth truth;
  truth.settings = settings;
  if (truth.settings.sampleRateHz == 0) truth.settings.sampleRateHz = 100000000;
  truth.samples.assign(settings.sampleCount, 0);
  uint32_t rng = seed;
  Track scl(true), sda(true), clock(false), mosi(false), miso(false), select(true), tx(true);
  if (settings.busScript == kBusEspi) {
    espiTraffic(truth);
  } else if (settings.busScript == kBusMicrowire) {
    microwireTraffic(truth);
  } else if (settings.busScript == kBusSafeSpi) {
    safeSpiTraffic(truth);
  } else {
    i2cTraffic(truth, scl, sda, rng);
    spiTraffic(truth, clock, mosi, miso, select, rng);
    uartTraffic(truth, tx, rng);
    render(scl, kI2cScl, truth.samples);
    render(sda, kI2cSda, truth.samples);
    render(clock, kSpiClock, truth.samples);
    render(mosi, kSpiMosi, truth.samples);
    render(miso, kSpiMiso, truth.samples);
    render(select, kSpiSelect, truth.samples);
    render(tx, kUartTx, truth.samples);
  }
  const int width = settings.channelWidth == 8 || settings.channelWidth == 32 ? settings.channelWidth : 16;
  const uint32_t widthMask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  for (uint64_t i = 0; i < truth.samples.size(); ++i) {
    const uint32_t counter = static_cast<uint32_t>(i) << kCounterFirst;
    truth.samples[i] = (truth.samples[i] | counter) & settings.channelMask & widthMask;
  }
  return truth;
}

}  // namespace simanalyzer
