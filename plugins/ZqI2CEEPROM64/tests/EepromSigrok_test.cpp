// Cross-check against an independent decoder: sigrok-cli's eeprom24xx
// decoder, stacked on its i2c decoder, reads the same generated captures
// and must find the same control codes, chip-select pins, directions, word
// address bytes and data bytes, in the same order.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "EepromItems.h"
#include "I2cTestBus.h"
#include "TempDir.h"
#include "ZqI2CEEPROM64Api.h"

namespace {

struct Event {
  int64_t at;
  std::string what;
};

std::string Hex(uint32_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", v & 0xFF);
  return text;
}

std::vector<std::string> OurEvents(const int32_t* values, int64_t count) {
  std::vector<std::string> events;
  for (int64_t i = 0; i < count; ++i) {
    const uint32_t w = uint32_t(values[i]);
    switch (w & 0xFFFFFF00u) {
      case 0x80000000u: {
        std::string bits;
        for (int b = 3; b >= 0; --b) bits += ((w >> b) & 1) ? '1' : '0';
        events.push_back("C:" + bits);
        break;
      }
      case 0x00200000u:
        events.push_back("A:" + std::to_string(w & 7));
        break;
      case 0x04000000u:
        events.push_back("RW:write");
        break;
      case 0x02000000u:
        events.push_back("RW:read");
        break;
      case 0x00001000u:
        events.push_back("WA:" + Hex(w));
        break;
      case 0x00002000u:
        events.push_back("AH:" + Hex(w));
        break;
      case 0x00004000u:
        events.push_back("AL:" + Hex(w));
        break;
      case 0x00020000u:
        events.push_back("D:" + Hex(w));
        break;
      default:
        break;
    }
  }
  return events;
}

// sigrok's annotations in the same words, in sample order; the three
// address-pin bits make one chip-select value.
std::vector<std::string> SigrokEvents(const QString& output) {
  std::vector<Event> raw;
  for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
    const int colon = line.indexOf(": ");
    if (colon < 0) continue;
    const std::string text = line.mid(colon + 2).trimmed().toStdString();
    raw.push_back({line.left(line.indexOf('-')).toLongLong(), text});
  }
  std::stable_sort(raw.begin(), raw.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
  std::vector<std::string> events;
  int pins = 0, pinCount = 0;
  auto after = [](const std::string& text, const std::string& head) {
    return text.rfind(head, 0) == 0 ? text.substr(head.size()) : std::string();
  };
  for (const Event& e : raw) {
    std::string v;
    if (!(v = after(e.what, "Control code bits: ")).empty()) {
      events.push_back("C:" + v);
    } else if (e.what.rfind("Address bit ", 0) == 0) {
      pins = pins * 2 + (e.what.back() == '1' ? 1 : 0);
      if (++pinCount == 3) {
        events.push_back("A:" + std::to_string(pins));
        pins = pinCount = 0;
      }
    } else if (!(v = after(e.what, "R/W bit: ")).empty()) {
      events.push_back("RW:" + v);
    } else if (!(v = after(e.what, "Word address byte: ")).empty()) {
      events.push_back("WA:" + v);
    } else if (!(v = after(e.what, "Word address high byte: ")).empty()) {
      events.push_back("AH:" + v);
    } else if (!(v = after(e.what, "Word address low byte: ")).empty()) {
      events.push_back("AL:" + v);
    } else if (e.what.rfind("Data byte ", 0) == 0) {
      events.push_back("D:" + e.what.substr(e.what.size() - 2));
    }
  }
  return events;
}

// Byte writes, page writes, current-address reads, random and sequential
// reads to chips 0..7, in a fixed random order.
I2cTestBus Traffic(int addressBytes, uint32_t seed) {
  I2cTestBus bus(5);
  std::mt19937 random(seed);
  bus.Idle(40);
  for (int op = 0; op < 60; ++op) {
    const uint8_t control = uint8_t(0xA0 | (random() % 8) << 1);
    const int kind = int(random() % 5);
    bus.Start();
    if (kind == 2) {  // current address read
      bus.Byte(control | 1);
      bus.Byte(uint8_t(random()), true);
    } else {
      bus.Byte(control);
      for (int a = 0; a < addressBytes; ++a)
        bus.Byte(uint8_t(random() & (a == 0 && addressBytes == 2 ? 0x1F : 0xFF)));
      if (kind <= 1) {
        const int count = kind == 0 ? 1 : 2 + int(random() % 6);
        for (int i = 0; i < count; ++i) bus.Byte(uint8_t(random()));
      } else {
        bus.Start();
        bus.Byte(control | 1);
        const int count = kind == 3 ? 1 : 2 + int(random() % 6);
        for (int i = 0; i < count; ++i) bus.Byte(uint8_t(random()), i == count - 1);
      }
    }
    bus.Stop();
    bus.Idle(20 + random() % 200);
  }
  bus.Finish(40);
  return bus;
}

bool RunSigrok(const QString& vcd, const char* chip, QString* output, std::string* error) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) {
    *error = "sigrok-cli is not installed: the cross-check did not run";
    return false;
  }
  QProcess process;
  process.start(sigrok,
                {"-I", "vcd", "-i", vcd, "-P", QString("i2c:scl=scl:sda=sda,eeprom24xx:chip=%1").arg(chip),
                 "-A", "eeprom24xx=control-code:address-pin:rw-bit:word-addr-byte:data-byte",
                 "--protocol-decoder-samplenum"});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    *error = "sigrok-cli failed: " + process.readAllStandardError().toStdString();
    return false;
  }
  *output = QString::fromUtf8(process.readAllStandardOutput());
  return true;
}

TEST(EepromSigrok, SameFieldsAsSigrokForOneAndTwoAddressBytes) {
  struct Case {
    const char* chip;
    int addressBytes;
    uint16_t options;
  };
  const Case cases[] = {{"generic", 1, 0x1502}, {"microchip_24lc64", 2, 0x1504}};
  PluginInfoRecord info;
  GetPluginInfo(&info);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    const I2cTestBus generated = Traffic(c.addressBytes, 2024u + uint32_t(c.addressBytes));
    TempDir dir;
    const QString path = dir.file("eeprom.vcd");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(generated.Vcd()));
    }
    I2cTestBus bus = generated;
    _PLUGINCFG cfg;
    bus.Bind(cfg);
    DefaultSettings(&cfg);
    cfg.optionBits = c.options;
    const int count = Analysis(&cfg);
    const std::vector<std::string> ours = OurEvents(cfg.resultValues, count);
    ASSERT_GT(ours.size(), 400u);

    QString output;
    std::string error;
    ASSERT_TRUE(RunSigrok(path, c.chip, &output, &error)) << error;
    const std::vector<std::string> theirs = SigrokEvents(output);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << "event " << i;
  }
}

}  // namespace
