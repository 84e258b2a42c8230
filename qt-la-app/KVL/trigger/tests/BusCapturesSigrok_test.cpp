// The CAN, DALI and I2S images checked against sigrok's decoders: the
// tests write small captures of the frames each image is meant to match
// (committed beside the test; QRX_UPDATE_GOLDEN rewrites them), then
// sigrok-cli decodes the committed files and its fields must be the bytes
// the images carry.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "trigger/can/CAN_ClauseStruct.h"
#include "trigger/can/CAN_TrigObj.h"
#include "trigger/can/CAN_TrigObjWidget.h"
#include "trigger/can/CAN_Trigger.h"
#include "trigger/dali/DALI_ClauseStruct.h"
#include "trigger/dali/DALI_TrigObj.h"
#include "trigger/dali/DALI_TrigObjWidget.h"
#include "trigger/dali/DALI_Trigger.h"
#include "trigger/i2s/I2sTriggerRecord.h"

namespace {

QString CaptureFolder() {
  return qEnvironmentVariable("QRX_SOURCE_DIR") + "/qt-la-app/KVL/trigger/tests/captures/";
}

// The committed capture, after checking that it is what the test writes.
QString CommittedCapture(const QString& name, const QByteArray& written) {
  const QString path = CaptureFolder() + name;
  if (qEnvironmentVariableIsSet("QRX_UPDATE_GOLDEN")) {
    QDir().mkpath(CaptureFolder());
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(written);
  }
  QFile in(path);
  EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
  EXPECT_EQ(in.readAll(), written) << name.toStdString() << " is not what the test writes";
  return path;
}

// The annotation texts sigrok-cli prints for a capture, without the
// decoder prefix; the warnings go to the same list.
QStringList Sigrok(const QString& file, int channels, int rate, const QString& decoder,
                   const QString& annotations) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("sigrok-cli"),
          {"-I", QString("binary:numchannels=%1:samplerate=%2").arg(channels).arg(rate), "-i", file, "-P",
           decoder, "-A", annotations});
  EXPECT_TRUE(p.waitForFinished(30000));
  QStringList lines;
  for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    lines << line.section(": ", 1);
  const QString errors = QString::fromLatin1(p.readAllStandardError()).trimmed();
  if (!errors.isEmpty()) lines << "stderr: " + errors;
  return lines;
}

bool HaveSigrok() { return !QStandardPaths::findExecutable("sigrok-cli").isEmpty(); }

// ---- CAN: bits as the bus sends them, 1 = recessive.

uint16_t Crc15(const std::vector<int>& bits) {
  uint16_t crc = 0;
  for (int b : bits) {
    const int next = b ^ ((crc >> 14) & 1);
    crc = uint16_t((crc << 1) & 0x7FFF);
    if (next) crc ^= 0x4599;
  }
  return crc;
}

void PutBits(std::vector<int>* bits, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bits->push_back((value >> i) & 1);
}

// A data frame with its stuff bits, CRC, acknowledge and end of frame.
std::vector<int> CanFrame(uint32_t id, bool extended, const QByteArray& data) {
  std::vector<int> bits = {0};
  if (extended) {
    PutBits(&bits, id >> 18, 11);
    bits.push_back(1);  // SRR
    bits.push_back(1);  // IDE
    PutBits(&bits, id & 0x3FFFF, 18);
    PutBits(&bits, 0, 3);  // RTR, r1, r0
  } else {
    PutBits(&bits, id, 11);
    PutBits(&bits, 0, 3);  // RTR, IDE, r0
  }
  PutBits(&bits, uint32_t(data.size()), 4);
  for (char d : data) PutBits(&bits, uint8_t(d), 8);
  PutBits(&bits, Crc15(bits), 15);
  std::vector<int> sent;
  int run = 0;
  int last = -1;
  for (int b : bits) {
    sent.push_back(b);
    run = b == last ? run + 1 : 1;
    last = b;
    if (run == 5) {
      sent.push_back(1 - b);
      last = 1 - b;
      run = 1;
    }
  }
  for (int b : {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}) sent.push_back(b);
  return sent;
}

// ---- DALI: Manchester halves, idle high; a 1 is low then high.

void PutDaliFrame(QByteArray* s, uint8_t address, uint8_t data) {
  constexpr int kHalf = 50;  // 120 kHz, 1200 bit/s
  std::vector<int> bits = {1};
  PutBits(&bits, address, 8);
  PutBits(&bits, data, 8);
  for (int b : bits) {
    s->append(kHalf, char(1 - b));
    s->append(kHalf, char(b));
  }
  s->append(8 * kHalf, char(1));
}

// ---- I2S: bit 0 SCK, bit 1 WS, bit 2 SD; the LSB of a word is clocked
// with WS already showing the next channel.

QByteArray I2sCapture(uint32_t left, uint32_t right, int w) {
  QByteArray s;
  auto clock = [&s](int ws, int sd) {
    s.append(char((ws << 1) | (sd << 2)));
    s.append(char(1 | (ws << 1) | (sd << 2)));
  };
  // Silent words around the pair let the decoder find the word bounds
  // (WS low: left); the decoder drops the first word, which it cannot tell
  // whole.
  const std::vector<uint32_t> words = {0, 0, 0, left, right, 0, 0};
  for (size_t k = 0; k < words.size(); ++k) {
    const int ws = int((k + 1) % 2);
    for (int i = w - 1; i >= 0; --i) clock(i == 0 ? 1 - ws : ws, int((words[k] >> i) & 1));
  }
  for (int i = 0; i < 4; ++i) s.append(char(0));
  return s;
}

}  // namespace

TEST(BusCapturesSigrok, CanIdentifiersAreWhatSigrokDecodes) {
  if (!HaveSigrok()) GTEST_SKIP() << "sigrok-cli is not installed";
  struct Case {
    const char* text;
    int mode;
    uint32_t id;
  } cases[] = {{"1ABCDEF5h", 1, 0x1ABCDEF5}, {"18DAF110h", 1, 0x18DAF110}, {"123h", 0, 0x123}};
  QByteArray capture(40, char(1));
  std::vector<std::pair<uint16_t, uint32_t>> sent;  // W 0-10, Q 16-33 of each image
  for (const Case& c : cases) {
    LaTrigRecord r;
    r.Clear();
    r.setSampleRate(4000000);
    {
      CAN_Trigger page(&r, nullptr, 16, nullptr);
      CAN_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
      w->cbTrigMode->setCurrentIndex(c.mode);
      w->edID_Value->setText(c.text);
      page.bnOK->click();
    }
    CAN_Trigger page(&r, nullptr, 0, nullptr);
    std::unique_ptr<uint8_t[]> image(page.BuildCmd());
    const uint8_t* slot = image.get() + 148;
    const uint16_t w = LeBytes::Get16(slot + 1) & 0x7FF;
    const uint32_t q = uint32_t((LeBytes::Get64(slot + 3) >> 16) & 0x3FFFF);
    EXPECT_EQ(LeBytes::Get16(image.get() + 137 + 2), 8) << "8 samples a bit at 500 kbit/s";
    sent.push_back({w, q});
    const bool extended = c.mode == 1;
    for (int b : CanFrame(extended ? (uint32_t(w) << 18) | q : w, extended, QByteArray("\x11\x22", 2)))
      capture.append(8, char(b));
    capture.append(40, char(1));
  }
  const QString file = CommittedCapture("can_500k.bin", capture);
  const QStringList decoded =
      Sigrok(file, 1, 4000000, "can:can_rx=0:nominal_bitrate=500000", "can=id:ext-id:warnings");
  QStringList expected;
  for (size_t k = 0; k < sent.size(); ++k) {
    expected << QString("Identifier: %1 (0x%2)").arg(sent[k].first).arg(sent[k].first, 0, 16);
    if (cases[k].mode == 1)
      expected << QString("Extended Identifier: %1 (0x%2)").arg(sent[k].second).arg(sent[k].second, 0, 16);
  }
  EXPECT_EQ(decoded.join(" | ").toStdString(), expected.join(" | ").toStdString());
}

TEST(BusCapturesSigrok, DaliAddressBytesAreWhatSigrokDecodes) {
  if (!HaveSigrok()) GTEST_SKIP() << "sigrok-cli is not installed";
  struct Case {
    int type, address;
    const char* meaning;
  } cases[] = {{0, 5, "Short address: 5"}, {1, 3, "Group address: 3"}, {2, 0, "BROADCAST"}};
  QByteArray capture(200, char(1));
  QStringList expected;
  for (const Case& c : cases) {
    LaTrigRecord r;
    r.Clear();
    {
      DALI_Trigger page(&r, nullptr, 16, nullptr);
      DALI_TrigObjWidget* w = page.Model()->Condition(0)->Editor();
      w->cbDALICMDType->setCurrentIndex(c.type);
      w->cbAddr->setCurrentIndex(c.address);
      w->cbData->setCurrentIndex(5);
      page.bnOK->click();
    }
    DALI_Trigger page(&r, nullptr, 0, nullptr);
    std::unique_ptr<uint8_t[]> image(page.BuildCmd());
    const uint8_t address = image[144 + 1];
    const uint8_t data = image[144 + 3];
    EXPECT_EQ(image[144 + 2], 0xFF);
    PutDaliFrame(&capture, address, data);
    auto hex = [](int v) { return QString("%1").arg(v, 2, 16, QChar('0')).toUpper(); };
    expected << "Raw data: " + hex(address) << "Raw data: " + hex(data) << c.meaning;
  }
  const QString file = CommittedCapture("dali_forward.bin", capture);
  QStringList decoded;
  for (const QString& line : Sigrok(file, 1, 120000, "dali:dali=0", "dali=fields:raw"))
    if (line.startsWith("Raw data") || line.contains("address") || line == "BROADCAST" ||
        line.startsWith("stderr"))
      decoded << line;
  EXPECT_EQ(decoded.join(" | ").toStdString(), expected.join(" | ").toStdString());
}

TEST(BusCapturesSigrok, I2sSamplesAreTheValuesTheLimitsCameFrom) {
  if (!HaveSigrok()) GTEST_SKIP() << "sigrok-cli is not installed";
  struct Case {
    const char* what;
    const char* bits;
    int method, compare, unit;
    const char* a;
    const char* b;
  } cases[] = {
      {"rising edge 100 mV", "16", I2sTriggerSettings::RisingEdge, 0, I2sTriggerSettings::Voltage, "100", ""},
      {"mute 8000h", "16", I2sTriggerSettings::Mute, 0, I2sTriggerSettings::Value, "8000h", ""},
      {"in range", "16", I2sTriggerSettings::DataMatch, 4, I2sTriggerSettings::Value, "7FFFh", "0010h"},
      {"clip 6 dB, 24-bit", "24", I2sTriggerSettings::Clip, 0, I2sTriggerSettings::Decibel, "6", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    I2sTriggerSettings s;
    s.dataBits = c.bits;
    s.method = c.method;
    s.compare = c.compare;
    s.unit = c.unit;
    s.patternA = c.a;
    s.patternB = c.b;
    LaTrigRecord r;
    r.Clear();
    I2sTriggerRecord::Encode(s, &r);
    const QByteArray image = I2sTriggerRecord::BuildImage(r);
    const int w = QString(c.bits).toInt();
    const int shift = 32 - w;
    const uint32_t wordMask = uint32_t((uint64_t(1) << w) - 1);
    // Limits A and B (image bytes 62 and 70) as the w-bit samples they
    // compare: sent as a left and a right sample.
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.constData());
    const uint32_t left = (LeBytes::Get32(bytes + 62) >> shift) & wordMask;
    const uint32_t right = (LeBytes::Get32(bytes + 70) >> shift) & wordMask;
    const QString name = QString("i2s_%1.bin").arg(QString(c.what).replace(' ', '_').remove(','));
    const QString file = CommittedCapture(name, I2sCapture(left, right, w));
    const QStringList decoded = Sigrok(file, 3, 1000000, "i2s:sck=0:ws=1:sd=2", "i2s");
    const QString silence = QString(8, '0');
    const QStringList expected = {"Left channel: " + silence,
                                  "Right channel: " + silence,
                                  QString("Left channel: %1").arg(left, 8, 16, QChar('0')),
                                  QString("Right channel: %1").arg(right, 8, 16, QChar('0')),
                                  "Left channel: " + silence,
                                  "Right channel: " + silence};
    EXPECT_EQ(decoded.join(" | ").toStdString(), expected.join(" | ").toStdString());
  }
}
