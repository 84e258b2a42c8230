#include "CaptureEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CaptureFormatter.h"
#include "TempDir.h"

namespace {

using simanalyzer::CaptureEngine;
using simanalyzer::CaptureSettings;
using simanalyzer::SampleTruth;

bool level(const SampleTruth& t, size_t i, int channel) { return (t.samples[i] >> channel) & 1; }

// A plain decoder written from the bus rules, independent of the engine.
std::vector<uint8_t> decodeI2cData(const SampleTruth& t, uint8_t* address) {
  std::vector<uint8_t> data;
  int bit = -1;
  uint32_t shift = 0;
  int byteInFrame = 0;
  for (size_t i = 1; i < t.samples.size(); ++i) {
    const bool scl = level(t, i, 0), sda = level(t, i, 1);
    const bool sclBefore = level(t, i - 1, 0), sdaBefore = level(t, i - 1, 1);
    if (scl && sclBefore && sdaBefore && !sda) {  // start
      bit = 0;
      shift = 0;
      byteInFrame = 0;
    } else if (scl && sclBefore && !sdaBefore && sda) {  // stop
      bit = -1;
    } else if (bit >= 0 && scl && !sclBefore) {
      shift = shift << 1 | (sda ? 1 : 0);
      if (++bit == 9) {
        const uint8_t byte = static_cast<uint8_t>(shift >> 1);
        EXPECT_EQ(shift & 1, 0u) << "every byte acknowledged";
        if (byteInFrame++ == 0)
          *address = byte >> 1;
        else
          data.push_back(byte);
        bit = 0;
        shift = 0;
      }
    }
  }
  return data;
}

std::vector<uint8_t> decodeUart(const SampleTruth& t, int channel) {
  const double bit = static_cast<double>(t.settings.sampleRateHz) / t.uartBaud;
  std::vector<uint8_t> bytes;
  for (size_t i = 1; i < t.samples.size(); ++i) {
    if (!(level(t, i - 1, channel) && !level(t, i, channel))) continue;
    const size_t end = i + static_cast<size_t>(bit * 9.5);
    if (end >= t.samples.size()) break;
    uint8_t byte = 0;
    for (int b = 0; b < 8; ++b)
      byte |= static_cast<uint8_t>(level(t, i + static_cast<size_t>(bit * (1.5 + b)), channel) << b);
    EXPECT_TRUE(level(t, end, channel)) << "stop bit";
    bytes.push_back(byte);
    i = end;
  }
  return bytes;
}

void decodeSpi(const SampleTruth& t, std::vector<uint8_t>* mosi, std::vector<uint8_t>* miso) {
  int bits = 0;
  uint8_t out = 0, in = 0;
  for (size_t i = 1; i < t.samples.size(); ++i) {
    if (level(t, i, 5) || level(t, i - 1, 2) || !level(t, i, 2))
      continue;  // sample on rising clock while selected
    out = static_cast<uint8_t>(out << 1 | level(t, i, 3));
    in = static_cast<uint8_t>(in << 1 | level(t, i, 4));
    if (++bits == 8) {
      mosi->push_back(out);
      miso->push_back(in);
      bits = 0;
    }
  }
}

TEST(CaptureEngine, TrafficOnTheWiresDecodesToTheTruth) {
  for (uint64_t rate : {10000000ull, 100000000ull}) {
    CaptureSettings settings;
    settings.sampleRateHz = rate;
    settings.sampleCount = rate / 100;  // 10 ms
    const SampleTruth truth = CaptureEngine::capture(settings, 7);
    ASSERT_GT(truth.i2cBytes.size(), 5u) << rate;
    ASSERT_GT(truth.uartBytes.size(), 20u) << rate;
    ASSERT_GT(truth.spiMosi.size(), 50u) << rate;
    uint8_t address = 0;
    EXPECT_EQ(decodeI2cData(truth, &address), truth.i2cBytes) << rate;
    EXPECT_EQ(address, truth.i2cAddress);
    EXPECT_EQ(decodeUart(truth, 6), truth.uartBytes) << rate;
    std::vector<uint8_t> mosi, miso;
    decodeSpi(truth, &mosi, &miso);
    EXPECT_EQ(mosi, truth.spiMosi) << rate;
    EXPECT_EQ(miso, truth.spiMiso) << rate;
  }
}

TEST(CaptureEngine, ChannelMaskWidthAndCounter) {
  struct Case {
    uint32_t mask;
    int width;
    size_t bytesPerSample;
  };
  for (const Case c : {Case{0xFFFF, 16, 2}, Case{0x00F3, 8, 1}, Case{0xFFFFFFFF, 32, 4}}) {
    CaptureSettings settings;
    settings.sampleCount = 4096;
    settings.channelMask = c.mask;
    settings.channelWidth = c.width;
    const SampleTruth truth = CaptureEngine::capture(settings);
    const uint32_t widthMask = c.width == 32 ? 0xFFFFFFFFu : (1u << c.width) - 1;
    for (size_t i = 0; i < truth.samples.size(); ++i) {
      ASSERT_EQ(truth.samples[i] & ~(c.mask & widthMask), 0u) << i;
      if (c.width > 8) {
        ASSERT_EQ((truth.samples[i] >> 8) & 0xFF & (c.mask >> 8), i & 0xFF & (c.mask >> 8))
            << "counter at " << i;
      }
    }
    // Sample words: 32-bit little-endian words, the earliest sample in the top bits.
    const std::vector<uint8_t> bytes = simanalyzer::CaptureFormatter::format(truth);
    ASSERT_EQ(bytes.size(), truth.samples.size() * c.bytesPerSample);
    const size_t perWord = 4 / c.bytesPerSample;
    for (size_t i : {size_t(0), size_t(1), truth.samples.size() - 1}) {
      const size_t at = i / perWord * 4;
      const uint32_t word = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                            static_cast<uint32_t>(bytes[at + 2]) << 16 |
                            static_cast<uint32_t>(bytes[at + 3]) << 24;
      const int shift = 32 - c.width * static_cast<int>(i % perWord + 1);
      EXPECT_EQ((word >> shift) & widthMask, truth.samples[i]) << "sample " << i << " width " << c.width;
    }
  }
}

// Debian's sigrok decoders read the same wires as an independent check.
TEST(CaptureEngine, SigrokDecodesTheSameI2cAndUartTraffic) {
  // The cross-check is part of the suite: scripts/setup.sh installs sigrok-cli.
  ASSERT_EQ(std::system("sigrok-cli --version > /dev/null 2>&1"), 0) << "sigrok-cli is not installed";
  CaptureSettings settings;
  settings.sampleRateHz = 10000000;
  settings.sampleCount = 100000;
  settings.channelWidth = 8;
  settings.channelMask = 0xFF;
  const SampleTruth truth = CaptureEngine::capture(settings, 3);
  TempDir temp;
  const std::string file = temp.file("capture.bin").toStdString();
  {
    // The wires themselves, one byte per sample, as sigrok's binary input reads them.
    std::vector<char> bytes(truth.samples.begin(), truth.samples.end());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  auto run = [&](const std::string& decoder) {
    const std::string command = "sigrok-cli -I binary:numchannels=8:samplerate=10000000 -i " + file + " -P " +
                                decoder + " 2>/dev/null";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    char line[512];
    while (pipe && std::fgets(line, sizeof(line), pipe)) output += line;
    if (pipe) ::pclose(pipe);
    return output;
  };
  std::string i2c = run("i2c:scl=0:sda=1 -A i2c=data-write");
  std::stringstream expectedI2c;
  for (uint8_t byte : truth.i2cBytes) {
    char text[40];
    std::snprintf(text, sizeof(text), "i2c-1: Data write: %02X\n", byte);
    expectedI2c << text;
  }
  EXPECT_EQ(i2c, expectedI2c.str());
  std::string uart = run("uart:rx=6:baudrate=115200 -A uart=rx-data");
  std::stringstream expectedUart;
  for (uint8_t byte : truth.uartBytes) {
    char text[40];
    std::snprintf(text, sizeof(text), "uart-1: %02X\n", byte);
    expectedUart << text;
  }
  EXPECT_EQ(uart, expectedUart.str());
}

}  // namespace
