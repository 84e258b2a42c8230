#include "DemoCapture.h"

#include <cstring>

namespace standin {
namespace {

constexpr uint32_t kScl = 1u << 0, kSda = 1u << 1;
constexpr uint32_t kSck = 1u << 2, kMosi = 1u << 3, kMiso = 1u << 4, kCs = 1u << 5;
constexpr uint32_t kTx = 1u << 6, kRx = 1u << 7;

// One bus drawn into its own bits of the sample words: levels are held
// from the current position until the next call.
class Lane {
 public:
  Lane(std::vector<uint32_t>& words, uint32_t mask, uint32_t idle)
      : words_(words), mask_(mask), level_(idle) {}
  bool done() const { return at_ >= words_.size(); }
  // Holds level for n samples.
  void hold(uint32_t level, uint32_t n) {
    level_ = level & mask_;
    for (uint32_t i = 0; i < n && at_ < words_.size(); ++i, ++at_)
      words_[at_] = (words_[at_] & ~mask_) | level_;
  }
  void idle(uint32_t n) { hold(level_, n); }
  uint32_t level() const { return level_; }

 private:
  std::vector<uint32_t>& words_;
  uint32_t mask_;
  uint32_t level_;
  size_t at_ = 0;
};

void i2cByte(Lane& lane, uint8_t byte, bool ack, uint32_t h) {
  for (int bit = 7; bit >= -1; --bit) {
    const bool high = bit >= 0 ? (byte >> bit) & 1 : !ack;
    const uint32_t sda = high ? kSda : 0;
    lane.hold(sda, h);         // SCL low, data changes
    lane.hold(sda | kScl, h);  // SCL high, data stable
  }
}

void i2cTransfer(Lane& lane, uint8_t address, bool read, const uint8_t* bytes, int n, uint32_t h) {
  lane.hold(kScl | kSda, h);
  lane.hold(kScl, h);  // START: SDA falls while SCL is high
  i2cByte(lane, uint8_t(address << 1 | (read ? 1 : 0)), true, h);
  for (int i = 0; i < n; ++i) i2cByte(lane, bytes[i], !(read && i == n - 1), h);
  lane.hold(0, h);
  lane.hold(kScl, h);
  lane.hold(kScl | kSda, h);  // STOP: SDA rises while SCL is high
}

void spiTransfer(Lane& lane, const uint8_t* out, const uint8_t* in, int n, uint32_t h) {
  lane.hold(kCs, h);
  lane.hold(0, h);  // CS# low
  for (int i = 0; i < n; ++i) {
    for (int bit = 7; bit >= 0; --bit) {
      const uint32_t data = ((out[i] >> bit) & 1 ? kMosi : 0) | ((in[i] >> bit) & 1 ? kMiso : 0);
      lane.hold(data, h);
      lane.hold(data | kSck, h);
    }
  }
  lane.hold(0, h);
  lane.hold(kCs, 2 * h);
}

void uartByte(Lane& lane, uint32_t line, uint8_t byte, uint32_t bit) {
  lane.hold(0, bit);  // start bit
  for (int i = 0; i < 8; ++i) lane.hold((byte >> i) & 1 ? line : 0, bit);
  lane.hold(line, bit);  // stop bit
}

}  // namespace

const char* demoUartText() { return "QRX demo: temp=23.5C vbat=3.71V\r\n"; }

std::vector<uint8_t> demoCapture(uint32_t samples, const DemoCaptureTiming& timing) {
  std::vector<uint32_t> words(samples, 0);

  Lane i2c(words, kScl | kSda, kScl | kSda);
  for (uint8_t reg = 0; !i2c.done(); ++reg) {
    const uint8_t write[3] = {uint8_t(0x10 + (reg & 7)), uint8_t(0xA0 + reg), uint8_t(reg * 3)};
    i2cTransfer(i2c, 0x50, false, write, 3, timing.i2cHalfBit);
    i2c.idle(6 * timing.i2cHalfBit);
    const uint8_t read[2] = {uint8_t(0x17 + reg), uint8_t(0x42 ^ reg)};
    i2cTransfer(i2c, 0x68, true, read, 2, timing.i2cHalfBit);
    i2c.idle(20 * timing.i2cHalfBit);
  }

  Lane spi(words, kSck | kMosi | kMiso | kCs, kCs);
  for (uint8_t n = 0; !spi.done(); ++n) {
    const uint8_t out[4] = {0x9F, n, uint8_t(n + 1), 0x00};
    const uint8_t in[4] = {0xFF, 0xEF, 0x40, uint8_t(0x18 + (n & 3))};
    spiTransfer(spi, out, in, 4, timing.spiHalfBit);
    spi.idle(40 * timing.spiHalfBit);
  }

  Lane tx(words, kTx, kTx);
  const char* text = demoUartText();
  const size_t length = std::strlen(text);
  tx.idle(10 * timing.uartBit);  // idle before the first start bit
  for (size_t i = 0; !tx.done(); i = (i + 1) % length) {
    uartByte(tx, kTx, uint8_t(text[i]), timing.uartBit);
    tx.idle((text[i] == '\n' ? 30 : 2) * timing.uartBit);
  }
  Lane rx(words, kRx, kRx);
  rx.idle(5 * timing.uartBit);
  for (uint8_t c = 'A'; !rx.done(); c = c == 'Z' ? 'A' : uint8_t(c + 1)) {
    uartByte(rx, kRx, c, timing.uartBit);
    rx.idle(3 * timing.uartBit);
  }

  std::vector<uint8_t> bytes(words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i) {
    const uint32_t w = words[i] | (uint32_t(i / 64) & 0xFF) << 8;
    bytes[4 * i] = uint8_t(w);
    bytes[4 * i + 1] = uint8_t(w >> 8);
    bytes[4 * i + 2] = uint8_t(w >> 16);
    bytes[4 * i + 3] = uint8_t(w >> 24);
  }
  return bytes;
}

}  // namespace standin
