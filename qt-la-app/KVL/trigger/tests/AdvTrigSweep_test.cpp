// The timer and counter sweep of repeated captures and its settings dialog.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstring>
#include <set>
#include <vector>

#include "core/ProgramConfig.h"
#include "trigger/record/AdvTrigSweep.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"
#include "trigger/sweep/AdvTrigSetting.h"

namespace {

class AdvTrigSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SettingsFilePath("UserEnv_PA.zqr").isEmpty());
    QFile::remove(SettingsFilePath("UserEnv_PA.zqr"));
    ResetAdvTrigSweep();
    record.Clear();
    record.setSampleRate(200000000);
    blob.assign(307, 0);
  }
  void TearDown() override {
    SetAdvTrigRandomSource(nullptr, nullptr);
    SetAdvTrigClock(nullptr);
    ResetAdvTrigSweep();
  }
  // Runs a repeated capture of at most n captures: the values each capture
  // uses, read back from the blob's packed clause, until the sweep ends it.
  std::vector<std::pair<uint64_t, uint32_t>> Captures(int n, bool* ended = nullptr) {
    std::vector<std::pair<uint64_t, uint32_t>> used;
    AdvTrigStep(blob.data(), int(blob.size()), &record, true);
    bool go = true;
    for (int i = 0; i < n && go; ++i) {
      LaTrigRecord sent = record;
      // What the blob carries is the record's clause as last packed.
      uint8_t expect[kClausePayloadSize];
      PackClauseCommon(sent.clause(), expect, false);
      EXPECT_EQ(std::memcmp(expect, blob.data() + 48, kClausePayloadSize), 0) << "capture " << i;
      used.emplace_back(record.timerValue(0), record.counterValue(0) + 1);
      go = AdvTrigStep(blob.data(), int(blob.size()), &record, false);
    }
    if (ended) *ended = !go;
    return used;
  }
  LaTrigRecord record;
  std::vector<uint8_t> blob;
};

using Values = std::vector<std::pair<uint64_t, uint32_t>>;

}  // namespace

TEST_F(AdvTrigSweepTest, SettingsKeepTheCrossedKeysOfStoredFiles) {
  AdvTrigParams p;
  p.timeLower = 100;
  p.timeUpper = 120;
  p.timeStep = 10;
  p.countMin = 3;
  p.countMax = 5;
  p.flags = 3;
  p.timeRandCount = 7;
  p.countRandCount = 8;
  SaveAdvTrigParams(p);
  QFile f(SettingsFilePath("UserEnv_PA.zqr"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("[AdvTrig_TimeMax]\r\n100;")) << text.constData();
  EXPECT_TRUE(text.contains("[AdvTrig_TimeMin]\r\n120;")) << text.constData();
  const AdvTrigParams back = LoadAdvTrigParams();
  EXPECT_EQ(back.timeLower, 100);
  EXPECT_EQ(back.timeUpper, 120);
  EXPECT_EQ(back.timeStep, 10);
  EXPECT_EQ(back.countMin, 3);
  EXPECT_EQ(back.countMax, 5);
  EXPECT_EQ(back.flags, 3);
  EXPECT_EQ(back.timeRandCount, 7);
  EXPECT_EQ(back.countRandCount, 8);
}

TEST_F(AdvTrigSweepTest, SequentialSeries) {
  struct Case {
    const char* name;
    AdvTrigParams params;
    Values expected;
    bool ends;
  } cases[] = {
      {"timer", {100, 120, 10, 0, 0, 1, 0, 0}, {{20, 1}, {22, 1}, {24, 1}}, true},
      {"timer manual stop",
       {100, 120, 10, 0, 0, 1 | 16, 0, 0},
       {{20, 1}, {22, 1}, {24, 1}, {20, 1}, {22, 1}},
       false},
      {"timer and counter", {100, 110, 10, 1, 2, 3, 0, 0}, {{20, 1}, {22, 1}, {20, 2}, {22, 2}}, true},
      {"counter", {0, 0, 0, 3, 5, 2, 0, 0}, {{0, 3}, {0, 4}, {0, 5}}, true},
      {"flag alone", {0, 0, 0, 0, 0, 1, 0, 0}, {{0, 1}, {0, 1}, {0, 1}, {0, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SaveAdvTrigParams(c.params);
    bool ended = false;
    const int n = int(c.expected.size()) + (c.ends ? 1 : 0);
    EXPECT_EQ(Captures(n, &ended), c.expected);
    EXPECT_EQ(ended, c.ends);
  }
}

TEST_F(AdvTrigSweepTest, NothingToAdjustLeavesEverythingAlone) {
  record.setTimerValue(0, 77);
  EXPECT_TRUE(AdvTrigStep(blob.data(), int(blob.size()), &record, true));
  EXPECT_TRUE(AdvTrigStep(blob.data(), int(blob.size()), &record, false));
  EXPECT_EQ(record.timerValue(0), 77u);
  EXPECT_EQ(blob[48], 0);
  EXPECT_TRUE(AdvTrigStep(nullptr, 0, &record, false));
  EXPECT_TRUE(AdvTrigStep(blob.data(), int(blob.size()), nullptr, false));
}

TEST_F(AdvTrigSweepTest, RandomValuesReachBothEndsAndSeedOncePerSeries) {
  int seeds = 0;
  uint32_t counter = 0;
  SetAdvTrigClock([] { return uint64_t(1000); });  // the same second throughout
  SetAdvTrigRandomSource([&](uint64_t) { ++seeds; }, [&] { return counter++; });
  struct Case {
    AdvTrigParams params;
    bool timer;
  } cases[] = {{{100, 120, 10, 0, 0, 1 | 4, 60, 0}, true}, {{0, 0, 0, 1, 3, 2 | 8, 0, 60}, false}};
  for (const Case& c : cases) {
    seeds = 0;
    ResetAdvTrigSweep();
    SaveAdvTrigParams(c.params);
    std::set<uint64_t> seen;
    bool ended = false;
    for (const auto& v : Captures(100, &ended)) seen.insert(c.timer ? v.first : v.second);
    EXPECT_TRUE(ended);
    if (c.timer)
      EXPECT_EQ(seen, (std::set<uint64_t>{20, 22, 24}));
    else
      EXPECT_EQ(seen, (std::set<uint64_t>{1, 2, 3}));
    EXPECT_EQ(seeds, 1);
  }
}

TEST_F(AdvTrigSweepTest, RandomTimerWithoutDrawsEndsAtTheStart) {
  SaveAdvTrigParams({100, 120, 10, 0, 0, 1 | 4, 0, 0});
  EXPECT_FALSE(AdvTrigStep(blob.data(), int(blob.size()), &record, true));
  const uint64_t drawn = record.timerValue(0);
  EXPECT_GE(drawn, 20u);
  EXPECT_LE(drawn, 24u);
  EXPECT_EQ(blob[48], 0);  // the start step does not repack
  EXPECT_TRUE(AdvTrigStep(blob.data(), int(blob.size()), &record, false));
  EXPECT_EQ(record.timerValue(0), drawn);
}

TEST(AdvTrigSetting, TimeTextsAreParsedExactly) {
  struct Case {
    const char* text;
    int unit;
    bool ok;
    int64_t ns;
  } cases[] = {{"2", 3, true, 2000000},
               {"1.5", 2, true, 1500},
               {"0.0000000019", 4, true, 1},
               {"1.000000001", 4, true, 1000000001},
               {"", 1, true, 0},
               {"-5", 1, false, 0},
               {"abc", 1, false, 0},
               {"1e3", 1, false, 0},
               {".", 1, false, 0},
               {"9223372036854775807", 1, true, 9223372036854775807},
               {"9223372036854775808", 1, false, 0},
               {"9223372036", 4, true, 9223372036000000000},
               {"9223372037", 4, false, 0}};
  for (const Case& c : cases) {
    int64_t ns = -1;
    EXPECT_EQ(AdvTrigSetting::ParseTimeText(c.text, c.unit, &ns), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ns, c.ns) << c.text;
    }
  }
}

TEST(AdvTrigSetting, ShowsAndSavesTheSettings) {
  QFile::remove(SettingsFilePath("UserEnv_PA.zqr"));
  AdvTrigSetting dlg;
  dlg.ShowSettings({5000, 1500, 5, 4, 2, 1 | 2 | 16, 3, 0});
  auto* edMin = dlg.findChild<QLineEdit*>("edMinTime");
  auto* edMax = dlg.findChild<QLineEdit*>("edMaxTime");
  auto* bnMin = dlg.findChild<QPushButton*>("bnMinTimeUnit");
  auto* bnMax = dlg.findChild<QPushButton*>("bnMaxTimeUnit");
  ASSERT_TRUE(edMin && edMax && bnMin && bnMax);
  EXPECT_EQ(edMin->text(), "5");
  EXPECT_EQ(bnMin->text(), "us");
  EXPECT_EQ(edMax->text(), "1500");
  EXPECT_EQ(bnMax->text(), "ns");
  // 2 ms typed as the upper bound: below the lower one, so they swap.
  edMin->setText("2");
  QTest::mouseClick(bnMin, Qt::LeftButton);  // us -> ms
  EXPECT_EQ(bnMin->text(), "ms");
  EXPECT_EQ(edMin->text(), "2");
  QTest::mouseClick(dlg.findChild<QPushButton*>("bnOK"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const AdvTrigParams p = LoadAdvTrigParams();
  EXPECT_EQ(p.timeLower, 1500);
  EXPECT_EQ(p.timeUpper, 2000000);
  EXPECT_EQ(p.countMin, 2);
  EXPECT_EQ(p.countMax, 4);
  EXPECT_EQ(p.timeStep, 5);
  EXPECT_EQ(p.flags, 1 | 2 | 16);
}
