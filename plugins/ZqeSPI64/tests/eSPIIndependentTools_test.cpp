// Cross-checks with tools that know nothing of this decoder: python3-crcmod
// computes the CRC-8 of the bytes the decoder read, and sigrok-cli's SPI
// decoder reads the same single-I/O capture (mode 0, I/O 0 as MOSI, I/O 1
// as MISO). The capture is generated here and kept in tests/data, so the
// tools read a file anyone can look at; ESPI_WRITE_DATA=1 writes it again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eSPITestCapture.h"

namespace {

using namespace espi;
using Row = eSPITestCapture::Row;

const char kCaptureFile[] = ESPI_TEST_DATA "/espi_single_100MHz.bin";

void Play(eSPITestCapture& capture) {
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x41, 0x0F, 0x03}, 1);
  capture.bus.Transaction({0x44, 0x00, 0x66, 0x80}, {0x08, 0x0F, 0x03}, 1);
  capture.bus.Transaction({0x25}, {0x08, 0x0F, 0x03}, 1, 0, false, true);  // one flipped bit
  capture.bus.Transaction({0x4B, 0x00, 0x00, 0x10, 0x00}, {0x08, 0xDE, 0xAD, 0xBE, 0xEF, 0x0F, 0x03}, 1);
}

// One byte per sample, bit n = wire n, as sigrok's binary input reads it.
std::string Samples(eSPITestCapture& capture) {
  std::string bytes(size_t(capture.End()), '\0');
  const auto& runs = capture.bus.Runs();
  for (size_t i = 0; i < runs.size(); ++i) {
    const size_t to = i + 1 < runs.size() ? size_t(runs[i + 1].first) : bytes.size();
    for (size_t k = size_t(runs[i].first); k < to && k < bytes.size(); ++k) bytes[k] = char(runs[i].second);
  }
  return bytes;
}

std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  char line[512];
  while (pipe && std::fgets(line, sizeof line, pipe)) output += line;
  if (pipe) ::pclose(pipe);
  return output;
}

struct Phases {
  std::vector<uint8_t> command, response;
};

// The command and response bytes of each transaction as the rows give them
// (a mismatching CRC row carries the received byte in bits 8-15).
std::vector<Phases> Transactions(const std::vector<Row>& rows) {
  std::vector<Phases> out;
  bool response = false;
  for (const Row& r : rows) {
    switch (r.kind) {
      case kRowOpcode:
        out.push_back({});
        response = false;
        out.back().command.push_back(uint8_t(r.value));
        break;
      case kRowTurnAround:
        response = true;
        break;
      case kRowCrcMismatch:
      case kRowResponseCrcMismatch:
        (response ? out.back().response : out.back().command).push_back(uint8_t(r.value >> 8));
        break;
      case kRowIdle:
      case kRowReserved:
        break;
      default:
        if (!out.empty()) (response ? out.back().response : out.back().command).push_back(uint8_t(r.value));
        break;
    }
  }
  return out;
}

class IndependentTools : public ::testing::Test {
 protected:
  void SetUp() override {
    Play(capture);
    capture.Bind();
    rows = capture.Decode();
    const std::string samples = Samples(capture);
    if (std::getenv("ESPI_WRITE_DATA")) std::ofstream(kCaptureFile, std::ios::binary) << samples;
    std::ifstream file(kCaptureFile, std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    ASSERT_EQ(stored.str(), samples) << "the committed capture is the one the bus writer makes";
  }
  eSPITestCapture capture;
  std::vector<Row> rows;
};

TEST_F(IndependentTools, CrcmodComputesTheSameCrcs) {
  // An oracle of the suite: scripts/setup.sh installs python3-crcmod.
  ASSERT_EQ(std::system("/usr/bin/python3 -c 'import crcmod' > /dev/null 2>&1"), 0)
      << "python3-crcmod is not installed";
  const auto transactions = Transactions(rows);
  ASSERT_EQ(transactions.size(), 4u);
  // Every phase without its last byte, CRC'd by crcmod; the last byte is the
  // CRC on the wire.
  std::string script = "import crcmod.predefined as p\nf = p.mkCrcFun('crc-8')\n";
  for (const Phases& t : transactions) {
    for (const auto* phase : {&t.command, &t.response}) {
      std::string hex;
      for (size_t i = 0; i + 1 < phase->size(); ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02x", (*phase)[i]);
        hex += b;
      }
      script += "print('%02x' % f(bytes.fromhex('" + hex + "')))\n";
    }
  }
  const std::string path = ::testing::TempDir() + "/espi_crc.py";
  std::ofstream(path) << script;
  std::istringstream lines(RunCommand("/usr/bin/python3 " + path));
  std::vector<std::string> computed;
  for (std::string line; std::getline(lines, line);) computed.push_back(line);
  ASSERT_EQ(computed.size(), 8u);
  std::vector<std::string> onTheWire;
  for (const Phases& t : transactions)
    for (const auto* phase : {&t.command, &t.response}) {
      char b[4];
      std::snprintf(b, sizeof b, "%02x", phase->back());
      onTheWire.push_back(b);
    }
  for (size_t i = 0; i < computed.size(); ++i) {
    if (i == 5) {
      EXPECT_NE(computed[i], onTheWire[i]) << "the spoilt response CRC";
    } else {
      EXPECT_EQ(computed[i], onTheWire[i]) << "phase " << i;
    }
  }
  // The decoder agrees: CRC rows where crcmod agrees, one mismatch row with
  // crcmod's value as the computed one.
  std::vector<std::string> mismatches;
  for (const Row& r : rows)
    if (r.kind == kRowCrcMismatch || r.kind == kRowResponseCrcMismatch) {
      char b[4];
      std::snprintf(b, sizeof b, "%02x", r.value & 0xFF);
      mismatches.push_back(b);
    }
  EXPECT_EQ(mismatches, std::vector<std::string>{computed[5]});
}

TEST_F(IndependentTools, SigrokSpiReadsTheSameCommandAndResponseBytes) {
  // An oracle of the suite: scripts/setup.sh installs sigrok-cli.
  ASSERT_EQ(std::system("sigrok-cli --version > /dev/null 2>&1"), 0) << "sigrok-cli is not installed";
  // Two-bit words keep sigrok aligned across the two turn-around clocks.
  auto words = [&](const char* annotation) {
    std::istringstream out(RunCommand(
        std::string("sigrok-cli -I binary:numchannels=8:samplerate=100000000 -i ") + kCaptureFile +
        " -P spi:cs=0:clk=1:mosi=2:miso=3:cpol=0:cpha=0:wordsize=2 -A spi=" + annotation + " 2>/dev/null"));
    std::vector<int> values;
    for (std::string line; std::getline(out, line);) {
      const size_t colon = line.find(": ");
      if (colon != std::string::npos) values.push_back(std::stoi(line.substr(colon + 2), nullptr, 16));
    }
    return values;
  };
  const std::vector<int> mosi = words("mosi-data"), miso = words("miso-data");
  ASSERT_EQ(mosi.size(), miso.size());
  size_t w = 0;
  auto bytes = [&](const std::vector<int>& from, size_t count) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < count && w + 4 <= from.size(); ++i, w += 4)
      out.push_back(uint8_t(from[w] << 6 | from[w + 1] << 4 | from[w + 2] << 2 | from[w + 3]));
    return out;
  };
  for (const Phases& t : Transactions(rows)) {
    EXPECT_EQ(bytes(mosi, t.command.size()), t.command);
    ++w;  // turn-around
    EXPECT_EQ(bytes(miso, t.response.size()), t.response);
  }
  EXPECT_EQ(w, mosi.size()) << "nothing left over";
}

}  // namespace
