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

#include "I2cSigrokEvents.h"
#include "I2cTestBus.h"
#include "ZqI2C64Api.h"

namespace {

using i2ccheck::Event;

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
  std::vector<Event> ours = i2ccheck::OurEvents(cfg.resultValues, cfg.resultPositions, count);
  ASSERT_GT(ours.size(), 300u);

  std::vector<Event> theirs;
  std::string error;
  ASSERT_TRUE(i2ccheck::RunSigrok(path, &theirs, &error)) << error;

  std::stable_sort(ours.begin(), ours.end());
  std::stable_sort(theirs.begin(), theirs.end());
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_EQ(ours[i].what, theirs[i].what) << "event " << i << " at " << theirs[i].at;
    ASSERT_EQ(ours[i].at, theirs[i].at) << ours[i].what;
  }
}

}  // namespace
