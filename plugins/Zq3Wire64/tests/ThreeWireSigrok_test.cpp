// Cross-check against an independent decoder: sigrok-cli's eeprom93xx
// decoder, stacked on its microwire decoder, reads the same generated
// captures of 93-series EEPROM traffic and must find the same
// instructions, addresses and data words, in the same order.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ThreeWireTestBus.h"
#include "Zq3Wire64Api.h"

namespace {

using Bus = ThreeWireTestBus;

std::string Hex4(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", v & 0xFFFF);
  return text;
}

std::vector<std::string> OurEvents(const int32_t* values, int64_t count) {
  std::vector<std::string> events;
  for (int64_t i = 0; i < count; ++i) {
    const uint32_t w = uint32_t(values[i]);
    if (w & (1u << 24)) {
      events.push_back((w & 0x200000) ? "Read word" : (w & 0x400000) ? "Write word" : "Erase word");
    } else if (w & (1u << 23)) {
      static const char* const kNames[4] = {"Write enable", "Write disable", "Erase all memory",
                                            "Write all memory"};
      for (int k = 0; k < 4; ++k)
        if (w & (1u << k)) {
          events.push_back(kNames[k]);
          break;
        }
    } else if (w & (1u << 25)) {
      events.push_back("Address: " + Hex4(w & 0x1FF));
    } else if (w & (1u << 27)) {
      events.push_back("Data: " + Hex4(w));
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

// READ (several words out on DO), WRITE, ERASE and the four extended
// instructions, in a fixed random order.
Bus Traffic(int addressBits, int wordBits, uint32_t seed) {
  Bus bus(5, false);
  std::mt19937 random(seed);
  bus.Wait(40);
  // sigrok's decoder keeps an address in one byte: stay below 256.
  const uint32_t addressMask = addressBits > 8 ? 0xFF : (1u << addressBits) - 1;
  const uint32_t wordMask = (1u << wordBits) - 1;
  for (int op = 0; op < 50; ++op) {
    bus.Select();
    switch (random() % 5) {
      case 0: {
        bus.Field(6, 3);
        bus.Field(random() & addressMask, addressBits);
        const int words = 1 + int(random() % 4);
        for (int i = 0; i < words; ++i) bus.OutWord(random() & wordMask, wordBits);
        break;
      }
      case 1:
        bus.Field(5, 3);
        bus.Field(random() & addressMask, addressBits);
        bus.Field(random() & wordMask, wordBits);
        break;
      case 2:
        bus.Field(7, 3);
        bus.Field(random() & addressMask, addressBits);
        break;
      default: {
        const uint32_t kind = random() % 4;  // WDS, WRAL, ERAL, WEN by the two high bits
        bus.Field(4, 3);
        bus.Field(kind << (addressBits - 2) | (random() & ((1u << (addressBits - 2)) - 1)), addressBits);
        if (kind == 1) bus.Field(random() & wordMask, wordBits);
        break;
      }
    }
    bus.Release();
    bus.Wait(10 + random() % 100);
  }
  bus.Finish(40);
  return bus;
}

TEST(ThreeWireSigrok, SameInstructionsAddressesAndWordsAsSigrok) {
  struct Case {
    int addressBits;
    int wordBits;
    uint32_t chip;  // +1688 bits 18-21
    uint32_t organisation;
  };
  const Case cases[] = {{7, 8, 0, 0}, {6, 16, 0, 1}, {9, 8, 1, 0}, {8, 16, 1, 1}};
  PluginInfoRecord info;
  GetPluginInfo(&info);
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.addressBits) + "/" + std::to_string(c.wordBits));
    Bus bus = Traffic(c.addressBits, c.wordBits, 77u + uint32_t(c.addressBits * c.wordBits));
    TempDir dir;
    const QString path = dir.file("eeprom93.vcd");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(bus.Vcd()));
    }
    _PLUGINCFG cfg;
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    cfg.settings[0].first = int32_t(1u << 10 | c.chip << 18);
    cfg.settings[0].second = int32_t(0x602345u | c.organisation << 16);
    cfg.settings[1].first = 2 | 8;  // Active High, rising
    const int count = Analysis(&cfg);
    const std::vector<std::string> ours = OurEvents(cfg.resultValues, count);
    ASSERT_GT(ours.size(), 100u);

    // The cross-check is part of the suite: scripts/setup.sh installs sigrok-cli.
    ASSERT_FALSE(sigrok.isEmpty()) << "sigrok-cli is not installed";
    QProcess process;
    process.start(sigrok, {"-I", "vcd", "-i", path, "-P",
                           QString("microwire:cs=cs:sk=sk:si=si:so=so,eeprom93xx:addresssize=%1:wordsize=%2")
                               .arg(c.addressBits)
                               .arg(c.wordBits),
                           "-A", "eeprom93xx=si-data:so-data"});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const std::vector<std::string> theirs = SigrokEvents(QString::fromUtf8(process.readAllStandardOutput()));
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << "event " << i;
  }
}

}  // namespace
