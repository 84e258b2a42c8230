// Cross-check against independent tools: sigrok-cli's spi decoder reads the
// raw words of generated SafeSPI captures, Debian's python3-crcmod (CRC-8,
// polynomial 0x2F, initial value 0x42: the seed 0xFF clocked in first) and
// a plain GF(2) division (CRC-3, x^3 + x + 1, the seed 101 ahead of the
// data) say which check words hold, and our items must say the same;
// sigrok's timing decoder measures the SCK rate our rate item gives.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <random>
#include <string>
#include <vector>

#include "SafeSpiProtocol.h"
#include "SafeSpiTestBus.h"
#include "TempDir.h"
#include "ZqSafeSPI64Api.h"

namespace {

using Bus = SafeSpiTestBus;

const char* const kOracle = R"(
import sys, crcmod
crc8 = crcmod.mkCrcFun(0x12F, initCrc=0x42, rev=False, xorOut=0)
def crc3(data, bits):
    value = ((0b101 << bits) | data) << 3
    for shift in range(bits + 5, 2, -1):
        if value >> shift & 1:
            value ^= 0b1011 << (shift - 3)
    return value & 7
bits = int(sys.argv[1])
for line in sys.stdin:
    word = int(line, 16)
    if bits == 48:
        ok = crc8((word >> 8).to_bytes(5, 'big')) == word & 0xFF
    else:
        ok = crc3(word >> 3, 29) == word & 7
    print(1 if ok else 0)
)";

QString RunTool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  QProcess process;
  process.start(program, args);
  if (!input.isEmpty()) process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(120000);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(SafeSpiSigrok, WordsCheckWordsAndRateAgreeWithIndependentTools) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (sigrok.isEmpty() || python.isEmpty()) GTEST_SKIP() << "sigrok-cli or Debian's python3 is missing";
  {
    QProcess probe;
    probe.start(python, {"-c", "import crcmod"});
    probe.waitForFinished();
    if (probe.exitCode() != 0) GTEST_SKIP() << "python3-crcmod is not installed";
  }
  PluginInfoRecord info;
  GetPluginInfo(&info);
  for (int bits : {32, 48}) {
    SCOPED_TRACE(bits);
    std::mt19937_64 random{uint64_t(bits)};
    Bus bus(10);
    std::vector<uint64_t> mosi, miso;
    for (int f = 0; f < 40; ++f) {
      const int type = bits == 48 ? 3 : 0;
      const uint64_t mask = bits == 48 ? 0xFFFFFFFFFFFFull : 0xFFFFFFFFull;
      uint64_t a = WithCrc(type, random() & mask), b = WithCrc(type, random() & mask);
      if (random() % 3 == 0) a ^= uint64_t(1) << (random() % uint64_t(bits));
      if (random() % 3 == 0) b ^= uint64_t(1) << (random() % uint64_t(bits));
      mosi.push_back(a);
      miso.push_back(b);
      bus.Frame(a, b, bits);
    }
    bus.Finish();
    TempDir dir;
    const QString path = dir.file("safespi.vcd");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(bus.Vcd()));
    }

    _PLUGINCFG cfg;
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    // Frame length fixed, out-of-frame, check words verified, data line MISO.
    cfg.settings[0].first = int32_t((uint32_t(cfg.settings[0].first) & ~(0xFu << 8)) |
                                    uint32_t(bits == 48 ? 2 : 1) << 8 | 1u << 21);
    const int n = Analysis(&cfg);
    std::vector<int> ourMosi, ourMiso;
    uint32_t rate = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t c = uint32_t(cfg.resultValues[i]);
      if (c >= 0xFFFFFFFEu) continue;
      if (SafeSpiFieldKind(c) == 0 && SafeSpiInfoKind(c) == kInfoSckRate) rate = c & 0x3FFFF;
      if (SafeSpiFieldKind(c) == 0 && SafeSpiInfoKind(c) == kInfoMosiCheck) ourMosi.push_back(int(c & 1));
      if (SafeSpiFieldKind(c) == kFieldCRC && (c & kSafeSpiMiso))
        ourMiso.push_back((c & kSafeSpiError) ? 0 : 1);
    }

    auto words = [&](const char* annotation) {
      const QString out =
          RunTool(sigrok, {"-I", "vcd", "-i", path, "-P",
                           QString("spi:clk=sck:mosi=mosi:miso=miso:cs=cs:wordsize=%1").arg(bits), "-A",
                           QString("spi=") + annotation});
      QStringList list;
      for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        list << line.split(':').last().trimmed();
      return list;
    };
    const QStringList mosiWords = words("mosi-data"), misoWords = words("miso-data");
    ASSERT_EQ(mosiWords.size(), 40);
    ASSERT_EQ(misoWords.size(), 40);
    for (int f = 0; f < 40; ++f) {
      EXPECT_EQ(mosiWords[f].toULongLong(nullptr, 16), mosi[size_t(f)]) << f;
      EXPECT_EQ(misoWords[f].toULongLong(nullptr, 16), miso[size_t(f)]) << f;
    }
    auto oracle = [&](const QStringList& words) {
      std::vector<int> out;
      for (const QString& line :
           RunTool(python, {"-c", kOracle, QString::number(bits)}, words.join('\n').toUtf8() + "\n")
               .split('\n', Qt::SkipEmptyParts))
        out.push_back(line.toInt());
      return out;
    };
    EXPECT_EQ(ourMosi, oracle(mosiWords));
    EXPECT_EQ(ourMiso, oracle(misoWords));

    // SCK: 20 samples a period at 100 MHz, rising edge to rising edge.
    const QString timing =
        RunTool(sigrok, {"-I", "vcd", "-i", path, "-P", "timing:data=sck:edge=rising", "-A", "timing=time"});
    const QRegularExpression hz("([0-9.]+) *([kM]?)Hz");
    int agreeing = 0;
    for (const QString& line : timing.split('\n', Qt::SkipEmptyParts)) {
      const auto m = hz.match(line);
      if (!m.hasMatch()) continue;
      double f = m.captured(1).toDouble();
      if (m.captured(2) == "k") f *= 1e3;
      if (m.captured(2) == "M") f *= 1e6;
      if (std::abs(f / 1000.0 - rate) < 1) ++agreeing;
    }
    EXPECT_GT(agreeing, 100) << "rate " << rate << " kHz\n" << timing.left(400).toStdString();
  }
}

}  // namespace
