// The demonstration captures carry bus traffic that an independent decoder
// reads: sigrok-cli's I2C, SPI and UART decoders, given the low eight
// channels as a raw binary capture.
#include "packs/DemoCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"

namespace {

std::string run(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return output;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) output.append(buffer.data(), n);
  return output;
}

// The annotation values of one decoder row, joined by spaces.
std::string annotations(const std::string& capture, const std::string& decoder, const std::string& rows) {
  const std::string out =
      run("sigrok-cli -i '" + capture + "' -I binary:numchannels=8:samplerate=4000000 -P " + decoder +
          " -A " + rows + " 2>/dev/null");
  std::string values;
  size_t at = 0;
  while ((at = out.find(": ", at)) != std::string::npos) {
    const size_t end = out.find('\n', at);
    const std::string value = out.substr(at + 2, end - at - 2);
    values += (values.empty() ? "" : " ") + value.substr(value.rfind(' ') + 1);
    at = end;
  }
  return values;
}

TEST(DemoCapture, IndependentDecodersReadTheTraffic) {
  // The cross-check is part of the suite: scripts/setup.sh installs sigrok-cli.
  ASSERT_FALSE(run("command -v sigrok-cli").empty()) << "sigrok-cli is not installed";
  TempDir dir;
  const std::string capture = dir.file("demo.bin").toStdString();
  const std::vector<uint8_t> words = standin::demoCapture(60000);
  {
    std::ofstream out(capture, std::ios::binary);
    for (size_t i = 0; i < words.size(); i += 4) out.put(char(words[i]));
  }
  EXPECT_EQ(annotations(capture, "i2c:scl=0:sda=1", "i2c=address-write:data-write:address-read:data-read")
                .substr(0, 49),
            "Write 50 10 A0 00 Read 68 17 42 Write 50 11 A1 03");
  EXPECT_EQ(annotations(capture, "spi:clk=2:mosi=3:miso=4:cs=5", "spi=mosi-data").substr(0, 11),
            "9F 00 01 00");
  EXPECT_EQ(annotations(capture, "spi:clk=2:mosi=3:miso=4:cs=5", "spi=miso-data").substr(0, 11),
            "FF EF 40 18");

  std::string text;
  const std::string tx = annotations(capture, "uart:tx=6:baudrate=100000", "uart=tx-data");
  for (size_t at = 0; at + 2 <= tx.size(); at += 3)
    text.push_back(char(std::stoi(tx.substr(at, 2), nullptr, 16)));
  EXPECT_EQ(text.substr(0, 33), standin::demoUartText());
  EXPECT_EQ(annotations(capture, "uart:rx=7:baudrate=100000", "uart=rx-data").substr(0, 11), "41 42 43 44");
}

TEST(DemoCapture, SampleWordsAreLittleEndianWithACounterInChannels8To15) {
  const std::vector<uint8_t> bytes = standin::demoCapture(256);
  ASSERT_EQ(bytes.size(), 1024u);
  EXPECT_EQ(bytes[4 * 63 + 1], 0);
  EXPECT_EQ(bytes[4 * 64 + 1], 1);
  EXPECT_EQ(bytes[4 * 255 + 1], 3);
  EXPECT_EQ(bytes[4 * 10 + 2], 0);
  EXPECT_EQ(bytes[4 * 10 + 3], 0);
}

}  // namespace
