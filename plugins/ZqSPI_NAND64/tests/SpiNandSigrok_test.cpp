// The plug-in beside sigrok-cli's spi decoder (mode 0) on the same x1
// traffic: every byte the host drives (opcode, address, dummy, data in) is
// a MOSI word of sigrok's at the same sample, every byte the flash drives a
// MISO word.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <map>
#include <random>

#include "SpiNandTableCursor.h"
#include "SpiNandTestDecode.h"
#include "TempDir.h"

namespace {

using WordMap = std::map<int64_t, uint32_t>;

bool RunSigrok(const QString& vcd, const char* annotation, WordMap* words, std::string* error) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) {
    *error = "sigrok-cli is not installed: the cross-check did not run";
    return false;
  }
  QProcess process;
  process.start(sigrok, {"-I", "vcd", "-i", vcd, "-P", "spi:clk=sck:mosi=mosi:miso=miso:cs=cs:cpol=0:cpha=0",
                         "-A", QString("spi=") + annotation, "--protocol-decoder-samplenum"});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    *error = "sigrok-cli failed: " + process.readAllStandardError().toStdString();
    return false;
  }
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    // "14-30 spi-1: 5A"
    const int dash = line.indexOf('-'), colon = line.indexOf(": ");
    if (dash <= 0 || colon <= 0) continue;
    (*words)[line.left(dash).toLongLong()] = line.mid(colon + 2).trimmed().toUInt(nullptr, 16);
  }
  return true;
}

TEST(SpiNandSigrok, AgreesOnSingleBitCommandsLatchedOnRisingEdges) {
  std::mt19937 random(48);
  auto byte = [&] { return uint8_t(random() & 0xFF); };
  const int64_t kClock = 6;  // samples
  SpiNandTestBus bus(kClock / 2, 1);
  bus.Idle(20);
  for (int round = 0; round < 40; ++round) {
    bus.Select();
    switch (round % 6) {
      case 0:  // Get Feature: address, status (latched on rising edges)
        bus.Host(0x0F);
        bus.Host(0xC0);
        bus.Flash(byte());
        break;
      case 1:  // Set Feature of a register without fields
        bus.Host(0x1F);
        bus.Host(0xA0);
        bus.Host(byte());
        break;
      case 2:  // Page Data Read: three address bytes
        bus.Host(0x13);
        for (int i = 0; i < 3; ++i) bus.Host(byte());
        break;
      case 3:  // Read: column, dummy, data out
        bus.Host(0x03);
        bus.Host(byte() & 0x07);
        bus.Host(byte());
        bus.Host(0x00);
        for (int i = 0; i < 12; ++i) bus.Flash(byte());
        break;
      case 4:  // Program Data Load: column, data in
        bus.Host(0x02);
        bus.Host(0x00);
        bus.Host(0x10);
        for (int i = 0; i < 10; ++i) bus.Host(byte());
        break;
      default:  // JEDEC ID: dummy, two bytes out
        bus.Host(0x9F);
        bus.Host(0x00);
        bus.Flash(0xEF);
        bus.Flash(0xAA);
        break;
    }
    bus.Deselect(30);
  }
  _PLUGINCFG cfg;
  BindBus(bus, cfg, 1, 0, 1);  // W25N01GV, Buffer Read
  cfg.optionBits |= spinand::kOptLatchOnRise;
  const auto items = Items(cfg, Analysis(&cfg));

  SpiNandTableCursor cursor;
  cursor.SelectDevice(1, 0);
  WordMap host, flash;
  for (const SpiNandItem& item : items) {
    cursor.SetReadMode(item.mode);
    const SpiNandCommand& row = cursor.Row(item.row);
    switch (item.kind) {
      case 0:
      case 2:
        host[item.time] = item.value;
        break;
      case 1:
        // The merged address: one sigrok word per byte, 8 clocks apart.
        for (int k = 0; k < row.addressBytes; ++k)
          host[item.time + int64_t(k) * 8 * kClock] = (item.value >> (8 * (row.addressBytes - 1 - k))) & 0xFF;
        break;
      case 3:
      case 8:
      case 9:
        (row.direction == 1 ? flash : host)[item.time] = item.value;
        break;
      default:
        break;
    }
  }
  TempDir dir;
  const QString vcd = dir.file("spinand.vcd");
  ASSERT_TRUE(bus.capture.WriteVcd(vcd.toStdString(), {"cs", "sck", "mosi", "miso", "wp", "hold"}));
  WordMap mosi, miso;
  std::string error;
  ASSERT_TRUE(RunSigrok(vcd, "mosi-data", &mosi, &error) && RunSigrok(vcd, "miso-data", &miso, &error))
      << error;
  ASSERT_GT(host.size(), 150u);
  ASSERT_GT(flash.size(), 50u);
  EXPECT_EQ(mosi.size(), host.size() + flash.size()) << "one word of sigrok's per byte of ours";
  for (const auto& [at, value] : host) {
    ASSERT_EQ(mosi.count(at), 1u) << "no MOSI word at " << at;
    EXPECT_EQ(mosi[at], value) << "at " << at;
  }
  for (const auto& [at, value] : flash) {
    ASSERT_EQ(miso.count(at), 1u) << "no MISO word at " << at;
    EXPECT_EQ(miso[at], value) << "at " << at;
  }
}

}  // namespace
