// Cross-check against an independent decoder: sigrok-cli's spi protocol
// decoder reads the same captures (committed VCD files that this test
// generates) and must find the same complete words, MOSI and MISO, starting
// at the same samples. sigrok drops a word cut off by CS, as we do.
//
// QRX_UPDATE_GOLDEN=1 rewrites the committed captures when the generator
// changes on purpose.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <map>
#include <string>
#include <vector>

#include "SpiDecodeFixture.h"

namespace {

const auto* const Work = ::testing::AddGlobalTestEnvironment(new SpiWorkFolder);

struct Case {
  int cpol;
  int cpha;
  int wordSize;
  bool msbFirst;
};

const Case kCases[] = {{0, 0, 8, true},  {0, 1, 8, false},  {1, 0, 12, true},
                       {1, 1, 5, false}, {0, 0, 16, false}, {1, 1, 32, true}};

std::string FileName(const Case& c) {
  return "spi_cpol" + std::to_string(c.cpol) + "_cpha" + std::to_string(c.cpha) + "_w" +
         std::to_string(c.wordSize) + (c.msbFirst ? "_msb" : "_lsb") + ".vcd";
}

// Random frames of whole words, some with a cut-off word at the end, with
// varying gaps. Fixed seed per case: the same file every time.
SpiTestBus Traffic(const Case& c) {
  SpiTestBus bus;
  SpiTestBus::Mode mode;
  mode.cpol = c.cpol;
  mode.cpha = c.cpha;
  mode.msbFirst = c.msbFirst;
  mode.half = 4;
  bus.SetMode(mode);
  uint32_t seed = uint32_t(1000 + c.cpol * 100 + c.cpha * 10 + c.wordSize);
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFFFF;
  };
  const uint64_t mask = c.wordSize >= 64 ? ~0ull : ((1ull << c.wordSize) - 1);
  bus.Wait(30);
  for (int frame = 0; frame < 25; ++frame) {
    bus.Select(true);
    bus.Wait(2 + next() % 6);
    const int words = 1 + int(next() % 4);
    for (int w = 0; w < words; ++w) {
      const uint64_t a = ((uint64_t(next()) << 24) | next()) & mask;
      const uint64_t b = ((uint64_t(next()) << 24) | next()) & mask;
      bus.Word(a, b, c.wordSize);
      if (next() % 5 == 0) bus.Wait(1 + next() % 10);  // a pause inside the frame
    }
    if (next() % 3 == 0) bus.Word(next(), next(), 1 + int(next() % uint32_t(c.wordSize - 1)));
    bus.Wait(3);
    bus.Select(false);
    bus.Wait(10 + next() % 60);
  }
  bus.Finish(40);
  return bus;
}

// Start sample and value of every word of one annotation class.
using Words = std::multimap<int64_t, uint64_t>;

bool RunSigrok(const QString& path, const Case& c, const char* annotation, Words* words, std::string* error) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) {
    *error = "sigrok-cli is not installed: the cross-check did not run";
    return false;
  }
  const QString decoder =
      QString("spi:clk=sck:mosi=sdi:miso=sdo:cs=cs:cpol=%1:cpha=%2:wordsize=%3:bitorder=%4")
          .arg(c.cpol)
          .arg(c.cpha)
          .arg(c.wordSize)
          .arg(c.msbFirst ? "msb-first" : "lsb-first");
  QProcess process;
  process.start(sigrok, {"-I", "vcd", "-i", path, "-P", decoder, "-A", QString("spi=") + annotation,
                         "--protocol-decoder-samplenum"});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    *error = "sigrok-cli failed: " + process.readAllStandardError().toStdString();
    return false;
  }
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    const int colon = line.indexOf(": ");
    if (colon < 0) continue;
    bool ok = false;
    const uint64_t value = line.mid(colon + 2).trimmed().toULongLong(&ok, 16);
    if (!ok) continue;
    words->insert({line.left(line.indexOf('-')).toLongLong(), value});
  }
  return true;
}

TEST(SpiSigrok, SameWordsAsSigrokAcrossModesSizesAndBitOrders) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(FileName(c));
    const QString path = qEnvironmentVariable("QRX_SOURCE_DIR") + "/plugins/ZqSPI64/tests/data/" +
                         QString::fromStdString(FileName(c));
    const SpiTestBus generated = Traffic(c);
    const QByteArray text = QByteArray::fromStdString(generated.Vcd({"cs", "sdi", "sdo", "sck"}));
    QFile file(path);
    if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN")) {
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(text);
      file.close();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray committed = file.readAll();
    EXPECT_EQ(committed, text) << "the generator changed: rerun with QRX_UPDATE_GOLDEN=1 and review";

    SpiTestBus bus;
    ASSERT_TRUE(SpiTestBus::FromVcd(committed.toStdString(), bus));
    static Case current;
    current = c;
    const std::vector<SpiRecord> records = Decode(bus, [](_PLUGINCFG& cfg) {
      FourWire(cfg);
      SetWordSize(cfg, current.wordSize);
      uint16_t options =
          uint16_t(spi::Options(&cfg) & ~(spi::kOptMsbFirst | spi::kOptSdiFalling | spi::kOptSdoFalling));
      if (current.msbFirst) options |= spi::kOptMsbFirst;
      if (current.cpol != current.cpha) options |= spi::kOptSdiFalling | spi::kOptSdoFalling;
      spi::SetOptions(&cfg, options);
    });
    Words mosi, miso;
    int incomplete = 0;
    for (const SpiRecord& r : records) {
      if (r.kind == 5) ++incomplete;
      if (r.kind != 1) continue;
      mosi.insert({r.time, r.values[0]});
      miso.insert({r.time, r.values[1]});
    }
    ASSERT_GT(mosi.size(), 40u);
    EXPECT_GT(incomplete, 3) << "cut-off words are in the capture";

    Words theirMosi, theirMiso;
    std::string error;
    if (!RunSigrok(path, c, "mosi-data", &theirMosi, &error)) GTEST_SKIP() << error;
    ASSERT_TRUE(RunSigrok(path, c, "miso-data", &theirMiso, &error)) << error;
    EXPECT_EQ(mosi, theirMosi);
    EXPECT_EQ(miso, theirMiso);
  }
}

}  // namespace
