// The I2S trigger: limits from levels in mV and dB and from bit patterns,
// the timing presets and custom times, the 78-byte image, what OK and
// SaveToRecord write into the caller's record, and the page's controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>

#include "trigger/i2s/I2S_Trigger.h"
#include "trigger/i2s/I2sTriggerRecord.h"
#include "widgets/ZqSpinBox.h"

namespace L = I2sTriggerLayout;
using S = I2sTriggerSettings;

namespace {

LaTrigRecord Blank(uint64_t rate = 100000000) {
  LaTrigRecord r;
  r.Clear();
  r.ResetDefault();
  r.setSampleRate(rate);
  return r;
}

int32_t Signed(const LaTrigRecord& r, int offset) { return int32_t(LeBytes::Get32(r.bytes + offset)); }
uint32_t U32(const LaTrigRecord& r, int offset) { return LeBytes::Get32(r.bytes + offset); }

}  // namespace

TEST(I2STrigger, LimitsFromLevelsAndPatterns) {
  struct Case {
    const char* what;
    const char* bits;
    int method, compare, unit;
    const char* a;
    const char* b;
    int64_t limitA, limitB;
    uint32_t maskA, maskB;
    uint8_t code;
  } cases[] = {
      {"rising edge 100 mV", "16", S::RisingEdge, 0, S::Voltage, "100", "", 1638ll * 65536, 1638ll * 65536,
       0xFFFF, 0xFFFF, 0},
      {"mute 60 dB", "16", S::Mute, 0, S::Decibel, "60", "", -32ll * 65536, 32ll * 65536, 0xFFFF, 0xFFFF, 4},
      {"glitch -60 dB: the sign is ignored", "16", S::Glitch, 2, S::Decibel, "-60", "", 32ll * 65536,
       32ll * 65536, 0xFFFF, 0xFFFF, 3},
      {"dB 0 gives 0, not full scale", "16", S::Clip, 0, S::Decibel, "0", "", 0, 0, 0xFFFF, 0xFFFF, 5},
      {"8-bit words: 24 bits below", "8", S::RisingEdge, 0, S::Voltage, "1000", "", 63ll << 24, 63ll << 24,
       0x00FFFFFF, 0x00FFFFFF, 0},
      {"32-bit words: nothing below", "32", S::FallingEdge, 0, S::Voltage, "2000", "", 2147483647, 2147483647,
       0, 0, 0},
      {"in range swapped with the masks", "16", S::DataMatch, 4, S::Value, "7FFFh", "0010h", 0x0010ll << 16,
       0x7FFFll << 16, 0xFFFF0000, 0xFFFF0000, 4},
      {"in range swapped: masks follow", "16", S::DataMatch, 4, S::Value, "7FFXh", "001Xh", 0x0010ll << 16,
       0x7FF0ll << 16, 0xFFF00000, 0xFFF00000, 4},
      {"data match = copies A into B", "16", S::DataMatch, 0, S::Value, "12X4h", "5555h", 0x1204ll << 16,
       0x1204ll << 16, 0xFF0F0000, 0xFF0F0000, 0},
      {">= is code 3", "8", S::DataMatch, 2, S::Value, "7Fh", "", 0x7Fll << 24, 0x7Fll << 24, 0xFF000000,
       0xFF000000, 3},
      // The masks stay those of the two patterns (B, empty, compares nothing).
      {"mute 8000h", "16", S::Mute, 0, S::Value, "8000h", "", -32767ll * 65536, 32767ll * 65536, 0xFFFF0000,
       0, 4},
      {"clip FFF0h is -16", "16", S::Clip, 0, S::Value, "FFF0h", "FXXXh", -16ll * 65536, 16ll * 65536,
       0xFFFF0000, 0xF0000000, 5},
      {"data match voltage range", "24", S::DataMatch, 5, S::Voltage, "-500", "500", -2097151ll * 256,
       2097151ll * 256, 0xFF, 0xFF, 5},
      {"an empty pattern compares nothing", "16", S::DataMatch, 1, S::Value, "", "", 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    S s;
    s.dataBits = c.bits;
    s.method = c.method;
    s.compare = c.compare;
    s.unit = c.unit;
    s.patternA = c.a;
    s.patternB = c.b;
    LaTrigRecord r = Blank();
    I2sTriggerRecord::Encode(s, &r);
    EXPECT_EQ(Signed(r, L::kLimitA), int32_t(uint32_t(c.limitA)));
    EXPECT_EQ(Signed(r, L::kLimitB), int32_t(uint32_t(c.limitB)));
    EXPECT_EQ(U32(r, L::kMaskA), c.maskA);
    EXPECT_EQ(U32(r, L::kMaskB), c.maskB);
    EXPECT_EQ(r.bytes[L::kCompareCode], c.code);
    EXPECT_EQ(r.bytes[L::kWordLength], QString(c.bits).toInt() - 1);
  }
}

TEST(I2STrigger, MethodChannelDurationAndHeaderBytes) {
  struct Case {
    int method, channel;
    const char* duration;
    uint8_t byte252, byte262;
    uint16_t duration263;
  } cases[] = {
      {S::DataMatch, S::Both, "1", 0x80, 0x20, 0},    {S::RisingEdge, S::Left, "10", 0x80, 0x01, 9},
      {S::FallingEdge, S::Right, "0", 0x80, 0x32, 0}, {S::Glitch, S::Both, "65536", 0x80, 0x23, 65535},
      {S::Mute, S::Left, "65537", 0x80, 0x00, 0},     {S::TimingViolation, S::Right, "abc", 0x20, 0x30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    S s;
    s.method = c.method;
    s.channel = c.channel;
    s.duration = c.duration;
    s.sck = 4;
    s.ws = 5;
    s.sd = 6;
    LaTrigRecord r = Blank(123456789);
    r.bytes[300] = 0x77;
    I2sTriggerRecord::Encode(s, &r);
    EXPECT_EQ(r.bytes[L::kCommand], c.byte252);
    EXPECT_EQ(r.bytes[L::kEdgeAndChannel], c.byte262);
    EXPECT_EQ(LeBytes::Get16(r.bytes + L::kDuration), c.duration263);
    EXPECT_EQ(r.bytes[L::kStored], 1);
    EXPECT_EQ(r.bytes[L::kMethod], c.method);
    EXPECT_EQ(r.sampleRate(), 123456789u);
    EXPECT_EQ(r.bytes[300], 0) << "the record is cleared but for the sample rate";
    EXPECT_EQ(LeBytes::Get32(r.bytes), 0u);
    EXPECT_EQ(U32(r, L::kFullScale), 2000u);
    const QByteArray image = I2sTriggerRecord::BuildImage(r);
    ASSERT_EQ(image.size(), 78);
    EXPECT_EQ(image.left(8), QByteArray(8, '\0'));
    EXPECT_EQ(image.mid(8, 3), QByteArray("\x04\x05\x06", 3));
    EXPECT_EQ(image.mid(11, 37), QByteArray(37, '\0'));
    EXPECT_EQ(image.mid(48), QByteArray(reinterpret_cast<const char*>(r.bytes + 252), 30));
  }
}

TEST(I2STrigger, TimingPresetsAndCustomTimes) {
  struct Case {
    const char* what;
    int preset;
    const char* ns[6];
    uint8_t stored[6];  // 152..157
    uint8_t counts[6];  // 256..261
  } cases[] = {
      {"master",
       S::Master,
       {"1", "1", "1", "1", "1", "1"},
       {71, 87, 31, 31, 255, 19},
       {19, 255, 87, 71, 31, 31}},
      {"slave",
       S::Slave,
       {"1", "1", "1", "1", "1", "1"},
       {71, 87, 31, 31, 11, 255},
       {255, 11, 87, 71, 31, 31}},
      {"custom zero",
       S::Custom,
       {"0", "0", "0", "0", "0", "0"},
       {0, 0, 0, 0, 0, 0},
       {255, 255, 255, 255, 255, 255}},
      // period min, max, low duty, high duty, setup, hold
      {"custom",
       S::Custom,
       {"200", "255", "100", "6", "5", "11"},
       {200, 255, 100, 6, 5, 11},
       {2, 0, 50, 39, 1, 19}},
      // Beyond the byte the record has, a time is held at 255 ns.
      {"custom beyond 255",
       S::Custom,
       {"360", "1300", "-4", "x", "255", "256"},
       {255, 255, 0, 0, 255, 255},
       {50, 50, 50, 50, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    S s;
    s.method = S::TimingViolation;
    s.preset = c.preset;
    for (int k = 0; k < 6; ++k) s.timing[k] = c.ns[k];
    LaTrigRecord r = Blank();
    I2sTriggerRecord::Encode(s, &r);
    EXPECT_EQ(r.bytes[L::kPreset], c.preset);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(r.bytes[L::kTimingNs + k], c.stored[k]) << "stored " << k;
      EXPECT_EQ(r.bytes[L::kHoldCount + k], c.counts[k]) << "count " << k;
    }
  }
  struct Count {
    int64_t ns;
    uint8_t count;
  } counts[] = {{0, 255},    {1, 0},      {5, 0},         {6, 1},   {255, 50},
                {1280, 255}, {1281, 255}, {1000000, 255}, {-3, 255}};
  for (const Count& c : counts) EXPECT_EQ(I2sTriggerRecord::TimeCount(c.ns), c.count) << c.ns;
}

TEST(I2STrigger, DecodeGivesBackWhatWasEncoded) {
  S s;
  s.sck = 7;
  s.ws = 8;
  s.sd = 9;
  s.dataBits = "24";
  s.method = S::Clip;
  s.compare = 3;
  s.channel = S::Right;
  s.fullScale = "3300";
  s.unit = S::Decibel;
  s.patternA = "-6.5";
  s.duration = "12";
  s.preset = S::Custom;
  const QString ns[6] = {"200", "250", "100", "90", "10", "20"};
  for (int k = 0; k < 6; ++k) s.timing[k] = ns[k];
  LaTrigRecord r = Blank();
  I2sTriggerRecord::Encode(s, &r);
  const S d = I2sTriggerRecord::Decode(r);
  EXPECT_EQ(d.sck, 7);
  EXPECT_EQ(d.sd, 9);
  EXPECT_EQ(d.dataBits, "24");
  EXPECT_EQ(d.method, S::Clip);
  EXPECT_EQ(d.compare, 3);
  EXPECT_EQ(d.channel, S::Right);
  EXPECT_EQ(d.fullScale, "3300");
  EXPECT_EQ(d.unit, S::Decibel);
  EXPECT_EQ(d.patternA, "-6.5");
  EXPECT_EQ(d.duration, "12");
  for (int k = 0; k < 6; ++k) EXPECT_EQ(d.timing[k], ns[k]);

  s.unit = S::Value;
  s.patternA = "1X3h";
  s.preset = S::Slave;
  I2sTriggerRecord::Encode(s, &r);
  const S v = I2sTriggerRecord::Decode(r);
  EXPECT_EQ(v.patternA, "0001X3h");
  EXPECT_EQ(v.timing[4], "60");
  EXPECT_EQ(v.timing[5], "0");
}

TEST(I2STrigger, DecoderRecordAndSaveToRecord) {
  LaTrigRecord r = Blank();
  const uint16_t channels[3] = {3, 4, 5};
  I2S_Trigger page(&r, 0, 0, nullptr);
  page.InitRecordFromDecoder(&r, channels, 0, 0, nullptr, 0);
  EXPECT_EQ(r.bytes[L::kCommand], 0x40);
  EXPECT_EQ(r.bytes[L::kWordLength], 0);
  EXPECT_EQ(r.bytes[L::kStored], 1);
  EXPECT_EQ(r.bytes[L::kMethod], 0);
  EXPECT_EQ(U32(r, L::kLimitA), 0u);
  EXPECT_EQ(U32(r, L::kWsChannel), 4u);

  // The page on that record builds its image without OK.
  I2S_Trigger built(&r, 0, 0, nullptr);
  EXPECT_EQ(built.GetCmdLength(), 78);
  const QByteArray image = built.BuildCmd();
  EXPECT_EQ(uint8_t(image[48]), 0x40);
  EXPECT_EQ(built.UsedChannels(), (QList<int>{3, 4, 5}));

  LaTrigRecord target;
  std::memset(target.bytes, 0xEE, sizeof target.bytes);
  built.SaveToRecord(&target);
  for (int i = 0; i < 112; ++i) ASSERT_EQ(target.bytes[i], 0xEE) << i;
  EXPECT_EQ(std::memcmp(target.bytes + 112, r.bytes + 112, LaTrigRecord::kSize - 112), 0);
}

TEST(I2STrigger, OkWritesTheTriggerBytesOnly) {
  LaTrigRecord r = Blank(250000000);
  r.setTriggerType(10);
  r.setPassCount(3);
  r.setTriggerPosition(55);
  const LaTrigRecord before = r;
  {
    I2S_Trigger page(&r, 0, 16, nullptr);
    page.show();
    EXPECT_EQ(page.SckBox()->value(), 0);
    EXPECT_EQ(page.WsBox()->value(), 1);
    EXPECT_EQ(page.SdBox()->value(), 2);
    page.cbMethod->setCurrentIndex(S::RisingEdge);
    page.raPUVoltage->click();
    page.edPatternA->setText("100");
    page.cbDataBit->setCurrentIndex(1);
    QTest::mouseClick(page.pbOK, Qt::LeftButton);
    EXPECT_EQ(page.result(), QDialog::Accepted);
  }
  EXPECT_EQ(std::memcmp(r.bytes, before.bytes, 112), 0) << "size, kind, trigger kind and rate stay";
  EXPECT_EQ(r.triggerType(), 10);
  EXPECT_EQ(Signed(r, L::kLimitA), 1638 * 65536);
  // Cancel writes nothing.
  const LaTrigRecord stored = r;
  {
    I2S_Trigger page(&r, 0, 16, nullptr);
    page.show();
    page.cbMethod->setCurrentIndex(S::Mute);
    QTest::mouseClick(page.pbCancel, Qt::LeftButton);
  }
  EXPECT_EQ(std::memcmp(r.bytes, stored.bytes, sizeof r.bytes), 0);
}

TEST(I2STrigger, FreshPageShowsDefaultsButBuildsFromTheRecord) {
  LaTrigRecord r = Blank();
  r.bytes[L::kCommand + 3] = 0x0F;
  I2S_Trigger page(&r, 0, 16, nullptr);
  EXPECT_EQ(page.cbMethod->currentText(), "Data Match");
  EXPECT_EQ(page.cbDataBit->currentText(), "8");
  EXPECT_EQ(page.edFSVoltage->text(), "2000");
  EXPECT_EQ(page.edPatternA->text(), "00h");
  EXPECT_EQ(page.edDuration->text(), "1");
  EXPECT_TRUE(page.raChBoth->isChecked());
  EXPECT_TRUE(page.raPUValue->isChecked());
  EXPECT_TRUE(page.raMaster->isChecked());
  EXPECT_EQ(uint8_t(page.BuildCmd()[51]), 0x0F);
}

TEST(I2STrigger, ControlsFollowMethodUnitAndCompare) {
  LaTrigRecord r = Blank();
  I2S_Trigger page(&r, 0, 16, nullptr);
  page.show();
  page.cbMethod->setCurrentIndex(S::TimingViolation);
  EXPECT_FALSE(page.gbDataTrigger->isVisible());
  EXPECT_TRUE(page.gbTimeViolation->isVisible());
  EXPECT_FALSE(page.edPeriodMin->isEnabled());
  page.raCustom->click();
  EXPECT_TRUE(page.edPeriodMin->isEnabled());
  EXPECT_EQ(page.edPeriodMin->text(), "360");
  // 360 ns does not fit the record's byte: OK waits for a time it can keep.
  EXPECT_FALSE(page.pbOK->isEnabled());
  for (QLineEdit* e : {page.edPeriodMin, page.edPeriodMax}) {
    e->clear();
    QTest::keyClicks(e, "200");
  }
  EXPECT_TRUE(page.pbOK->isEnabled());
  page.edSetupTime->setText("256");
  EXPECT_FALSE(page.pbOK->isEnabled());
  page.edSetupTime->setText("255");
  EXPECT_TRUE(page.pbOK->isEnabled());
  QTest::mouseClick(page.pbOK, Qt::LeftButton);
  {
    I2S_Trigger again(&r, 0, 16, nullptr);
    EXPECT_TRUE(again.raCustom->isChecked());
    EXPECT_EQ(again.edPeriodMin->text(), "200");
    EXPECT_EQ(again.edSetupTime->text(), "255");
    EXPECT_EQ(again.edDutyMin->text(), "160");
  }
  page.show();

  page.cbMethod->setCurrentIndex(S::DataMatch);
  page.cbCompare->setCurrentIndex(5);
  page.raPUVoltage->click();
  EXPECT_EQ(page.lbPatternA->text(), " Value > ");
  EXPECT_EQ(page.lbPatternB->text(), " OR Value < ");
  EXPECT_TRUE(page.edPatternB->isVisible());
  EXPECT_EQ(page.lbPtnAUnit->text(), "mV");
  EXPECT_TRUE(page.lbPtnBUnit->isVisible());
  EXPECT_TRUE(page.edFSVoltage->isVisible());
  page.cbCompare->setCurrentIndex(4);
  EXPECT_FALSE(page.lbPatternA->isVisible());
  EXPECT_EQ(page.lbPatternB->text(), " < Value < ");

  page.cbMethod->setCurrentIndex(S::Mute);
  EXPECT_EQ(page.lbValueTitle->text(), "Noise Floor");
  EXPECT_TRUE(page.lbPtnEqual->isVisible());
  EXPECT_FALSE(page.cbCompare->isVisible());
  page.raPUdB->click();
  EXPECT_EQ(page.lbPtnAUnit->text(), "dB");
  page.cbMethod->setCurrentIndex(S::DataMatch);
  EXPECT_TRUE(page.raPUdB->isChecked());
  EXPECT_FALSE(page.raPUdB->isEnabled());
  EXPECT_FALSE(page.lbPtnAUnit->isVisible());

  // Master again: the six preset times, disabled.
  page.cbMethod->setCurrentIndex(S::TimingViolation);
  page.raMaster->click();
  const QStringList master = {"360", "440", "160", "160", "0", "100"};
  const QList<QLineEdit*> edits = {page.edPeriodMin, page.edPeriodMax, page.edDutyMin,
                                   page.edDutyMax,   page.edSetupTime, page.edHoldTime};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(edits[k]->text(), master[k]);
    EXPECT_FALSE(edits[k]->isEnabled());
  }
  EXPECT_TRUE(page.pbOK->isEnabled());
  QTest::mouseClick(page.pbOK, Qt::LeftButton);
  I2S_Trigger again(&r, 0, 16, nullptr);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(edits[k]->text(), master[k]);
  EXPECT_TRUE(again.raMaster->isChecked());
}
