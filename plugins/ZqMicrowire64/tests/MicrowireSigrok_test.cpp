// Cross-check against an independent decoder: sigrok-cli's eeprom93xx
// decoder on its microwire decoder reads the same generated captures of
// Microwire EEPROM traffic (chip select active high, DI read on the rising
// SK edge, DO driven by the chip after the rising edge and read on the
// falling one) and must find the same commands, addresses and data words.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <random>
#include <string>
#include <vector>

#include "MicrowireTestBus.h"
#include "TempDir.h"
#include "ZqMicrowire64Api.h"

namespace {

using Bus = MicrowireTestBus;

// One clock period as a 93-series part sees it: DI set before the rising
// edge, DO changed by the chip one sample after it.
void Period(Bus& b, bool di, int dout) {
  b.Set(Bus::kSk, false);
  b.Set(Bus::kDi, di);
  b.Wait(b.Quarter());
  b.Set(Bus::kSk, true);
  b.Wait(1);
  if (dout >= 0) b.Set(Bus::kDo, dout != 0);
  b.Wait(2 * b.Quarter() - 1);
  b.Set(Bus::kSk, false);
  b.Wait(b.Quarter());
}

void DiField(Bus& b, uint32_t value, int bits, int lastDout = -1) {
  for (int i = bits - 1; i >= 0; --i) Period(b, (value >> i) & 1, i == 0 ? lastDout : -1);
}

struct Chip {
  int id;
  int addressBits;  // after the opcode, don't-care bit included
  int dataBits;
};

Bus Traffic(const Chip& chip, uint32_t seed) {
  Bus bus(5, true);
  std::mt19937 random(seed);
  bus.Wait(40);
  // sigrok's decoder keeps an address in one byte; the don't-care bit
  // (the highest) stays 0.
  const int bits = chip.addressBits;
  const uint32_t addressMask = std::min((1u << bits) - 1, 0xFFu) >> (chip.id % 4 >= 2 ? 1 : 0);
  const uint32_t wordMask = (1u << chip.dataBits) - 1;
  for (int op = 0; op < 60; ++op) {
    bus.Select();
    switch (random() % 5) {
      case 0: {
        DiField(bus, 0b110, 3);
        DiField(bus, random() & addressMask, bits, 0);  // the dummy 0 on DO
        const int words = 1 + int(random() % 4);
        for (int w = 0; w < words; ++w) {
          const uint32_t word = random() & wordMask;
          for (int i = chip.dataBits - 1; i >= 0; --i) Period(bus, false, (word >> i) & 1);
        }
        break;
      }
      case 1:
        DiField(bus, 0b101, 3);
        DiField(bus, random() & addressMask, bits);
        DiField(bus, random() & wordMask, chip.dataBits);
        break;
      case 2:
        DiField(bus, 0b111, 3);
        DiField(bus, random() & addressMask, bits);
        break;
      default: {
        const uint32_t kind = random() % 4;
        DiField(bus, 0b100, 3);
        DiField(bus, kind << (bits - 2), bits);
        if (kind == 1) DiField(bus, random() & wordMask, chip.dataBits);
        break;
      }
    }
    bus.Release();
    bus.Wait(10 + random() % 100);
  }
  bus.Finish(40);
  return bus;
}

std::string Hex4(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", v & 0xFFFF);
  return text;
}

std::vector<std::string> OurEvents(const int32_t* codes, int count) {
  std::vector<std::string> events;
  for (int i = 0; i < count; ++i) {
    const uint32_t c = uint32_t(codes[i]);
    switch (c >> 24) {
      case 0xD0:
        events.push_back("Read word");
        break;
      case 0xC0:
        events.push_back("Write word");
        break;
      case 0xB0:
        events.push_back("Erase word");
        break;
      case 0x70:
        events.push_back("Write enable");
        break;
      case 0x80:
        events.push_back("Write disable");
        break;
      case 0x90:
        events.push_back("Erase all memory");
        break;
      case 0xA0:
        events.push_back("Write all memory");
        break;
      case 0xDF:
      case 0xCF:
      case 0xBF:
        events.push_back("Address: " + Hex4(c));
        break;
      case 0xDE:
      case 0xCE:
      case 0xAF:
        events.push_back("Data: " + Hex4(c));
        break;
      default:
        break;
    }
  }
  return events;
}

std::vector<std::string> SigrokEvents(const QString& output) {
  std::vector<std::string> events;
  for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
    const int colon = line.indexOf(": ");
    if (colon >= 0) events.push_back(line.mid(colon + 2).trimmed().toStdString());
  }
  return events;
}

TEST(MicrowireSigrok, SameCommandsAddressesAndWordsAsSigrok) {
  const Chip chips[] = {{0, 7, 8}, {1, 6, 16}, {2, 9, 8}, {4, 9, 8}, {5, 8, 16}};
  PluginInfoRecord info;
  GetPluginInfo(&info);
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  for (const Chip& chip : chips) {
    SCOPED_TRACE("chip set " + std::to_string(chip.id));
    Bus bus = Traffic(chip, 62u + uint32_t(chip.id));
    TempDir dir;
    const QString path = dir.file("microwire.vcd");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(bus.Vcd()));
    }
    _PLUGINCFG cfg;
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    // Chip set, chip select active high, DI rising, DO falling.
    cfg.settings[0].first = int32_t(uint32_t(chip.id) << 15 | 1u << 12 | 1u << 13);
    const int count = Analysis(&cfg);
    const std::vector<std::string> ours = OurEvents(cfg.resultValues, count);
    ASSERT_GT(ours.size(), 100u);

    if (sigrok.isEmpty()) GTEST_SKIP() << "sigrok-cli is not installed: the cross-check did not run";
    QProcess process;
    process.start(sigrok, {"-I", "vcd", "-i", path, "-P",
                           QString("microwire:cs=cs:sk=sk:si=si:so=so,eeprom93xx:addresssize=%1:wordsize=%2")
                               .arg(chip.addressBits)
                               .arg(chip.dataBits),
                           "-A", "eeprom93xx=si-data:so-data"});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const std::vector<std::string> theirs = SigrokEvents(QString::fromUtf8(process.readAllStandardOutput()));
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << "event " << i;
  }
}

}  // namespace
