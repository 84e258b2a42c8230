// Cross-check against an independent decoder: sigrok-cli's i2c protocol
// decoder reads the same capture (a committed VCD file that this test
// generates) and must find the same STARTs, addresses, directions, data
// bytes, ACKs/NACKs and STOPs, at the same samples.
//
// QRX_UPDATE_GOLDEN=1 rewrites the committed capture when the generator
// changes on purpose.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <string>
#include <vector>

#include "I2cTestBus.h"
#include "ZqI2C64Api.h"

namespace {

// Mixed traffic: writes, reads after a repeated START, NACKed addresses and
// bytes, held clocks, varying gaps. Fixed seed: the same file every time.
I2cTestBus MixedTraffic() {
  I2cTestBus bus(5);
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  bus.Idle(40);
  for (int frame = 0; frame < 40; ++frame) {
    const uint8_t address = uint8_t(0x08 + next() % 0x70);
    bus.Start();
    const bool addressNack = next() % 9 == 0;
    bus.Byte(uint8_t(address << 1), addressNack);
    if (!addressNack) {
      const int count = int(next() % 5);
      for (int i = 0; i < count; ++i) {
        if (next() % 7 == 0) bus.Stretch(30 + next() % 200);
        bus.Byte(uint8_t(next()), i == count - 1 && next() % 4 == 0);
      }
      if (next() % 2) {
        bus.Start();
        bus.Byte(uint8_t(address << 1 | 1));
        const int reads = 1 + int(next() % 4);
        for (int i = 0; i < reads; ++i) bus.Byte(uint8_t(next()), i == reads - 1);
      }
    }
    bus.Stop();
    bus.Idle(20 + next() % 300);
  }
  bus.Finish(40);
  return bus;
}

struct Event {
  int64_t at;
  std::string what;
  bool operator<(const Event& o) const { return at != o.at ? at < o.at : what < o.what; }
  bool operator==(const Event& o) const { return at == o.at && what == o.what; }
};

std::string Hex(uint32_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", v & 0xFF);
  return text;
}

// Our items in sigrok's words. A STOP is compared without its sample: ours
// begins at the clock rise before the SDA rise that sigrok marks.
std::vector<Event> OurEvents(const _PLUGINCFG& cfg, int count) {
  std::vector<Event> events;
  for (int i = 0; i < count; ++i) {
    const uint32_t w = uint32_t(cfg.resultValues[i]);
    const int64_t at = int64_t(cfg.resultPositions[i]);
    switch (w >> 28) {
      case 0xE:
        events.push_back({at, (w & 1) ? "Start repeat" : "Start"});
        break;
      case 0xD: {
        const bool read = i + 1 < count && (cfg.resultValues[i + 1] & 1);
        events.push_back({at, std::string(read ? "Address read: " : "Address write: ") + Hex(w)});
        break;
      }
      case 0xC:
        events.push_back({at, (w & 1) ? "Read" : "Write"});
        break;
      case 0xB:
        events.push_back({at, (w & 1) ? "NACK" : "ACK"});
        break;
      case 0x9:
        events.push_back({at, "Data write: " + Hex(w)});
        break;
      case 0xA:
        events.push_back({at, "Data read: " + Hex(w)});
        break;
      case 0x8:
        events.push_back({-1, "Stop"});
        break;
      default:
        break;
    }
  }
  return events;
}

std::vector<Event> SigrokEvents(const QString& output) {
  std::vector<Event> events;
  for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
    const int colon = line.indexOf(": ");
    if (colon < 0) continue;
    const std::string what = line.mid(colon + 2).trimmed().toStdString();
    if (what == "0" || what == "1") continue;  // single bits
    const int64_t at = line.left(line.indexOf('-')).toLongLong();
    events.push_back({what == "Stop" ? -1 : at, what});
  }
  return events;
}

TEST(I2cSigrok, SameTrafficAsSigrokOnACommittedCapture) {
  const QString path = qEnvironmentVariable("QRX_SOURCE_DIR") + "/plugins/ZqI2C64/tests/data/i2c_mixed.vcd";
  const I2cTestBus generated = MixedTraffic();
  const QByteArray text = QByteArray::fromStdString(generated.Vcd());
  QFile file(path);
  if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN")) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray committed = file.readAll();
  EXPECT_EQ(committed, text) << "the generator changed: rerun with QRX_UPDATE_GOLDEN=1 and review";

  I2cTestBus bus;
  ASSERT_TRUE(I2cTestBus::FromVcd(committed.toStdString(), bus));
  PluginInfoRecord info;
  GetPluginInfo(&info);
  _PLUGINCFG cfg;
  bus.Bind(cfg);
  DefaultSettings(&cfg);
  const int count = Analysis(&cfg);
  std::vector<Event> ours = OurEvents(cfg, count);
  ASSERT_GT(ours.size(), 300u);

  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) GTEST_SKIP() << "sigrok-cli is not installed: the cross-check did not run";
  QProcess process;
  process.start(sigrok, {"-I", "vcd", "-i", path, "-P", "i2c:scl=scl:sda=sda", "-A", "i2c",
                         "--protocol-decoder-samplenum"});
  ASSERT_TRUE(process.waitForFinished(120000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  std::vector<Event> theirs = SigrokEvents(QString::fromUtf8(process.readAllStandardOutput()));

  std::stable_sort(ours.begin(), ours.end());
  std::stable_sort(theirs.begin(), theirs.end());
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_EQ(ours[i].what, theirs[i].what) << "event " << i << " at " << theirs[i].at;
    ASSERT_EQ(ours[i].at, theirs[i].at) << ours[i].what;
  }
}

}  // namespace
