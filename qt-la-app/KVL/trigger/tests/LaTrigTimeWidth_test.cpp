// The timeout and pulse-width pages driven through their widgets: what OK
// stores and builds, what it refuses, and that the pages give the same
// block off-screen as through the dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstring>
#include <memory>

#include "core/TriggerClockRate.h"
#include "trigger/level/LaTrigTimeout.h"
#include "trigger/level/LaTrigWidth.h"
#include "trigger/level/TrigLabelSource.h"
#include "trigger/record/LeBytes.h"
#include "trigger/record/TimeoutCommand.h"
#include "trigger/record/WidthTriggerBlock.h"

namespace {

class Labels : public TrigLabelSource {
 public:
  QVector<TrigLabel> labels;
  int TrigLabelCount() const override { return labels.size(); }
  TrigLabel TrigLabelAt(int i) const override { return labels.value(i); }
  int TrigChannelLimit() const override { return 0; }
};

Labels StandardLabels() {
  Labels l;
  QVector<int> wide;
  for (int c = 0; c < 41; ++c) wide.append(c);
  QVector<int> twelve;
  for (int c = 8; c < 20; ++c) twelve.append(c);
  l.labels = {{"CLK", 0, {1}},
              {"BUS", 1, {3, 4, 5}},
              {"HR", 1, {5, 6, 7}},
              {"LOW", 1, {2, 3, 5}},
              {"WIDE", 1, wide},
              {"B12", 1, twelve},
              {"TOP", 1, {64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81,
                          82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99}}};
  return l;
}

// A page made as the capture controller makes it, on its own record.
template <class Page>
struct Harness {
  LaTrigRecord record;
  Labels labels = StandardLabels();
  std::unique_ptr<Page> page;

  explicit Harness(uint64_t rate = 100000000, bool highRate = false) {
    record.ResetDefault();
    record.setSampleRate(rate);
    Open(rate, highRate);
  }
  void Open(uint64_t rate, bool highRate = false) {
    page = std::make_unique<Page>(&record, nullptr);
    page->SetLabelSource(&labels);
    page->SetSampleRate(rate);
    page->SetHighRateMode(highRate);
    LaTrigBlock block;
    std::memcpy(block.bytes, record.block(), LaTrigBlock::kSize);
    page->LoadTrigBlock(&block);
    page->LoadPageSettings(reinterpret_cast<TrigPageSettings*>(record.pageSettings()));
  }
  template <class W>
  W* get(const char* name) {
    W* w = page->template findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void chooseLabel(const char* name) {
    auto* cb = get<QComboBox>("cbChLabelSel");
    cb->setCurrentIndex(cb->findText(QString::fromLatin1(name)));
  }
  void type(const char* edit, const QString& text) {
    auto* e = get<QLineEdit>(edit);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  void click(const char* name) { QTest::mouseClick(get<QWidget>(name), Qt::LeftButton); }
  bool ok() {
    click("bnOK");
    return page->result() == QDialog::Accepted;
  }
  LaTrigBlock block() {
    LaTrigBlock b;
    page->GetTrigBlock(&b);
    return b;
  }
  // Takes the accepted page's block into the record, as the controller does.
  void keep() {
    LaTrigBlock b = block();
    std::memcpy(record.block(), b.bytes, LaTrigBlock::kSize);
  }
};

uint64_t Ticks(const LaTrigBlock& b) {
  uint64_t v = 0;
  for (int k = 5; k >= 0; --k) v = v << 8 | b.bytes[64 + k];
  return v;
}

}  // namespace

TEST(LaTrigTimeout, DefaultsAndValueWidgets) {
  Harness<LaTrigTimeout> h;
  EXPECT_EQ(h.get<QLineEdit>("edTimeValue")->text(), "10.000");
  EXPECT_EQ(h.get<QPushButton>("pbTimeUnit")->text(), "us");
  EXPECT_TRUE(h.get<QCheckBox>("ckMatch")->isChecked());
  EXPECT_FALSE(h.get<QComboBox>("cbChValue")->isHidden());
  h.chooseLabel("B12");
  EXPECT_TRUE(h.get<QComboBox>("cbChValue")->isHidden());
  h.page->on_bnDefault_clicked();
  EXPECT_EQ(h.get<QLineEdit>("edChValue")->text(), "000h");
}

TEST(LaTrigTimeout, TimeEntryInItsUnit) {
  Harness<LaTrigTimeout> h;
  h.click("pbTimeUnit");  // us -> ms
  h.type("edTimeValue", "2.5");
  EXPECT_EQ(h.page->timeNs(), 2500000u);
  h.click("pbTimeUnit");  // ms -> s: the same number, now in s
  EXPECT_EQ(h.page->timeNs(), 2500000000u);
  h.type("edTimeValue", "400");
  EXPECT_EQ(h.page->timeNs(), 300000000000u);
  EXPECT_EQ(h.get<QLineEdit>("edTimeValue")->styleSheet(), "color:red");
  ASSERT_TRUE(h.ok());  // cut to 5 min, not refused
  EXPECT_EQ(TimeoutSettings::Read(h.record.pageSettings()).timeNs, 300000000000u);
}

TEST(LaTrigTimeout, NegativeOrNoTimeIsRefused) {
  for (const char* text : {"-1", "abc"}) {
    Harness<LaTrigTimeout> h;
    h.type("edTimeValue", QString::fromLatin1(text));
    EXPECT_EQ(h.get<QLineEdit>("edTimeValue")->styleSheet(), "color:red") << text;
    EXPECT_EQ(h.page->timeNs(), 10000u) << text;  // the last good time
    EXPECT_FALSE(h.ok()) << text;
  }
}

TEST(LaTrigTimeout, TicksPerRate) {
  const struct {
    uint64_t rate;
    uint64_t ticks;
  } cases[] = {{1000000000, 2500}, {100000000, 1000}, {1200000000, 3000}};
  for (const auto& c : cases) {
    Harness<LaTrigTimeout> h(c.rate);
    h.chooseLabel("CLK");
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(Ticks(h.block()), c.ticks) << c.rate;
  }
}

TEST(LaTrigTimeout, BusCommandAndFlags) {
  for (bool match : {true, false}) {
    Harness<LaTrigTimeout> h;
    h.chooseLabel("BUS");
    h.type("edChValue", "5h");
    if (!match) h.click("ckMatch");
    h.get<QSpinBox>("spPassCount")->setValue(12);
    ASSERT_TRUE(h.ok());
    const LaTrigBlock b = h.block();
    EXPECT_EQ(b.bytes[8], 3);
    EXPECT_EQ(b.bytes[9], 4);
    EXPECT_EQ(b.bytes[10], 5);
    EXPECT_EQ(b.bytes[54], 0b101);
    EXPECT_EQ(b.bytes[59], 0b111);
    EXPECT_EQ(b.bytes[48], match ? 1 : 3);
    EXPECT_EQ(h.page->triggerChannels(), (QList<int>{3, 4, 5}));
    EXPECT_EQ(h.record.passCount(), 12);
    const TimeoutSettings s = TimeoutSettings::Read(h.record.pageSettings());
    EXPECT_EQ(s.labelName, "BUS");
    EXPECT_EQ(s.value, 5u);
    EXPECT_EQ(s.any, !match);
  }
}

TEST(LaTrigTimeout, HighRateShiftsAndDropsChannels) {
  Harness<LaTrigTimeout> h(2000000000, true);
  h.chooseLabel("HR");
  ASSERT_TRUE(h.ok());
  LaTrigBlock b = h.block();
  EXPECT_EQ(b.bytes[8], 1);
  EXPECT_EQ(b.bytes[9], 2);
  EXPECT_EQ(b.bytes[10], 3);
  Harness<LaTrigTimeout> low(2000000000, true);
  low.chooseLabel("LOW");  // channels 2, 3 cannot trigger in high-rate mode
  ASSERT_TRUE(low.ok());
  b = low.block();
  EXPECT_EQ(b.bytes[8], 1);
  EXPECT_EQ(b.bytes[9], 0);
  EXPECT_EQ(b.bytes[59], 0b1);
}

TEST(LaTrigTimeout, WideValuesAndLabelsOfMoreThan40Channels) {
  Harness<LaTrigTimeout> h;
  h.chooseLabel("TOP");  // 36 channels from 64
  h.type("edChValue", "8FFFFFFFFh");
  ASSERT_TRUE(h.ok());
  const LaTrigBlock b = h.block();
  EXPECT_EQ(b.bytes[8], 64);
  EXPECT_EQ(b.bytes[54 + 4], 0x08);  // bit 35 of the value kept
  Harness<LaTrigTimeout> wide;
  wide.chooseLabel("WIDE");
  const LaTrigBlock before = wide.block();
  EXPECT_FALSE(wide.ok());
  EXPECT_EQ(wide.get<QComboBox>("cbChLabelSel")->styleSheet(), "color:red");
  EXPECT_EQ(0, std::memcmp(before.bytes, wide.block().bytes, LaTrigBlock::kSize));
  Harness<LaTrigTimeout> pink;
  pink.chooseLabel("BUS");
  pink.type("edChValue", "8h");
  EXPECT_FALSE(pink.get<QLineEdit>("edChValue")->styleSheet().isEmpty());
}

TEST(LaTrigTimeout, SettingsComeBackAndDamagedOnesGiveDefaults) {
  Harness<LaTrigTimeout> h;
  h.chooseLabel("BUS");
  h.type("edChValue", "6h");
  h.click("pbTimeUnit");
  h.type("edTimeValue", "1.001");
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(h.page->timeNs(), 1001000u);
  h.Open(100000000);
  EXPECT_EQ(h.get<QComboBox>("cbChLabelSel")->currentText(), "BUS");
  EXPECT_EQ(h.get<QLineEdit>("edChValue")->text(), "6h");
  EXPECT_EQ(h.get<QLineEdit>("edTimeValue")->text(), "1.001");
  EXPECT_EQ(h.get<QPushButton>("pbTimeUnit")->text(), "ms");

  for (int damage = 0; damage < 3; ++damage) {
    Harness<LaTrigTimeout> d;
    uint8_t* area = d.record.pageSettings();
    if (damage == 0) std::memset(area, 0xFF, 128);
    if (damage == 1) std::memcpy(area + 20, "GONE", 5);
    if (damage == 2) {
      std::memcpy(area + 20, "BUS", 4);
      LeBytes::Put64(area + 8, ~0ull);
    }
    d.record.setPassCount(9);
    d.Open(100000000);
    EXPECT_EQ(d.page->timeNs(), 10000u) << damage;
    EXPECT_EQ(d.page->unitIndex(), 2) << damage;
    EXPECT_EQ(d.get<QSpinBox>("spPassCount")->value(), 0) << damage;
  }
}

TEST(LaTrigTimeout, OffScreenPageGivesTheDialogsBlock) {
  Harness<LaTrigTimeout> h;
  h.chooseLabel("BUS");
  ASSERT_TRUE(h.ok());
  h.keep();
  const LaTrigBlock shown = h.block();
  h.Open(100000000);  // as when the controller re-applies the stored trigger
  EXPECT_EQ(0, std::memcmp(shown.bytes, h.block().bytes, TimeoutCommand::kSize));
}

namespace {

uint64_t Count1(const LaTrigBlock& b) { return b.controlWord() & 0xFFFFFFFFFull; }

}  // namespace

TEST(LaTrigWidth, DefaultsShowOneTime) {
  Harness<LaTrigWidth> h;
  EXPECT_EQ(h.get<QComboBox>("cbCondition")->currentText(), "Time =");
  EXPECT_EQ(h.get<QLineEdit>("edTimeValue")->text(), "10.000");
  EXPECT_TRUE(h.get<QLineEdit>("edTimeValue_2")->isHidden());
  EXPECT_TRUE(h.get<QWidget>("lbTime1")->isHidden());
  h.get<QComboBox>("cbCondition")->setCurrentIndex(4);
  EXPECT_FALSE(h.get<QLineEdit>("edTimeValue_2")->isHidden());
  EXPECT_FALSE(h.get<QWidget>("lbTime1")->isHidden());
}

TEST(LaTrigWidth, EncodingsThroughTheDialog) {
  const struct {
    const char* what;
    uint64_t rate;
    int condition;
    const char* t1;  // in ns
    bool chain;
    int code;
    uint64_t n1;
    uint16_t word150, word152;
  } cases[] = {
      {"Time > 1us at 100 MHz", 100000000, 2, "1000", false, 1, 100, 0, 0},
      {"Time = 5ns at 1 GHz", 1000000000, 0, "5", true, 0, 0, 64, 65},
      {"Time <= 4ns at 1 GHz", 1000000000, 3, "4", true, 0, 0, 32, 33},
      {"Time != 5ns at 1 GHz", 1000000000, 1, "5", false, 3, 5, 0, 0},
      {"Time = 5ns at 200 MHz", 200000000, 0, "5", false, 2, 1, 0, 0},
  };
  for (const auto& c : cases) {
    Harness<LaTrigWidth> h(c.rate);
    h.chooseLabel("CLK");
    h.get<QComboBox>("cbCondition")->setCurrentIndex(c.condition);
    h.click("pbTimeUnit");  // us -> ms
    h.click("pbTimeUnit");  // ms -> s
    h.click("pbTimeUnit");  // s -> ns
    h.type("edTimeValue", QString::fromLatin1(c.t1));
    ASSERT_TRUE(h.ok()) << c.what;
    const LaTrigBlock b = h.block();
    if (c.chain) {
      EXPECT_EQ(b.word16(150), c.word150) << c.what;
      EXPECT_EQ(b.word16(152), c.word152) << c.what;
    } else {
      EXPECT_EQ(int((b.controlWord() >> 61) & 7), c.code) << c.what;
      EXPECT_EQ(Count1(b), c.n1) << c.what;
      EXPECT_EQ(LeBytes::Get64(b.bytes + 40), c.n1) << c.what;
    }
    EXPECT_EQ(h.page->triggerChannels(), QList<int>{1}) << c.what;
  }
}

TEST(LaTrigWidth, RangeBelowT1OrNegativeIsRefused) {
  Harness<LaTrigWidth> h;
  h.get<QComboBox>("cbCondition")->setCurrentIndex(4);
  h.type("edTimeValue", "20");
  h.type("edTimeValue_2", "10");
  EXPECT_FALSE(h.ok());
  EXPECT_EQ(h.get<QLineEdit>("edTimeValue_2")->styleSheet(), "color:red");
  h.type("edTimeValue_2", "30");
  EXPECT_TRUE(h.ok());
  EXPECT_EQ(Count1(h.block()), 2000u);
  EXPECT_EQ(LeBytes::Get64(h.block().bytes + 40), 3000u);
  Harness<LaTrigWidth> n;
  n.type("edTimeValue", "-2");
  EXPECT_FALSE(n.ok());
}

TEST(LaTrigWidth, RefreshOffScreenFollowsTheRecordsRate) {
  Harness<LaTrigWidth> h(100000000);
  h.chooseLabel("BUS");
  h.type("edChValue", "3h");
  h.get<QComboBox>("cbCondition")->setCurrentIndex(2);
  h.type("edTimeValue", "1");
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(Count1(h.block()), 100u);
  h.keep();
  // Off-screen at 1 GHz: the same as the dialog at 1 GHz.
  h.record.setSampleRate(1000000000);
  h.Open(1000000000);
  h.page->RefreshTrigBlock();
  const LaTrigBlock refreshed = h.block();
  EXPECT_EQ(Count1(refreshed), 1000u);
  Harness<LaTrigWidth> shown(1000000000);
  shown.chooseLabel("BUS");
  shown.type("edChValue", "3h");
  shown.get<QComboBox>("cbCondition")->setCurrentIndex(2);
  shown.type("edTimeValue", "1");
  ASSERT_TRUE(shown.ok());
  EXPECT_EQ(0, std::memcmp(refreshed.bytes, shown.block().bytes, LaTrigBlock::kSize));
}

TEST(LaTrigWidth, DamagedSettingsOpenOnDefaults) {
  Harness<LaTrigWidth> h;
  std::memset(h.record.pageSettings(), 0xA5, 128);
  h.Open(100000000);
  EXPECT_EQ(h.page->t1Ns(), 10000u);
  EXPECT_EQ(h.page->condition(), 0);
  EXPECT_EQ(h.get<QLineEdit>("edTimeValue")->text(), "10.000");
}
