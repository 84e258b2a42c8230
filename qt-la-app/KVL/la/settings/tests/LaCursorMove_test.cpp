#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <vector>

#include "device/wfm/WfmDataStore.h"
#include "la/settings/LaCursorMove.h"
#include "la/waveform/WaveformArea.h"

namespace {

// A panel bound to an area with a channel label, a 4-channel bus and a
// store in which channel 0 toggles every 10 ns and channels 0..3 count.
class LaCursorMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area.resize(1000, 500);
    area.RecalcLayout(true);
    area.AddChannelLabel("CLK", 0);
    area.AddBusLabel("BUS", {0, 1, 2, 3}, 0);
    area.ReallocateWfmList(false);
    WfmDataStore* s = area.DataStore();
    s->SetSampleBits(16);
    for (int i = 0; i < 64; ++i) {
      const uchar bytes[2] = {uchar(i & 0x0F), 0};
      s->AppendSample(quint64(i) * 10000, bytes, 2);
    }
    area.OnCaptureStored();
    move.SetWaveformArea(&area);
    emit area.sig_LabelUpdate(area.Label(0), area.LabelCount(), nullptr);
  }
  template <class T>
  T* Child(const char* name) {
    return move.findChild<T*>(name);
  }
  void SelectCursor(int c) {
    for (QAction* a : Child<QToolButton>("bnCursorSel")->menu()->actions())
      if (a->data().toInt() == c) a->trigger();
  }
  // Times the store gives for every record where pred(value, previous) holds, scanning right.
  std::vector<qint64> Oracle(qint64 from, bool (*pred)(int, int)) {
    std::vector<qint64> out;
    const WfmDataStore* s = area.DataStore();
    for (qint64 i = 1; i < s->Count(); ++i)
      if (qint64(s->TimeStampAt(i)) > from && pred(s->SampleAt(i)[0], s->SampleAt(i - 1)[0]))
        out.push_back(qint64(s->TimeStampAt(i)));
    return out;
  }

  WaveformArea area{1, 16, 1};
  LaCursorMove move;
};

TEST_F(LaCursorMoveTest, SingleAndGroupMovesSendTheirCursors) {
  QSignalSpy edge(&move, &LaCursorMove::sig_CursorMoveByEdge);
  SelectCursor(2);
  Child<QToolButton>("bnRight")->click();
  ASSERT_EQ(edge.count(), 1);
  EXPECT_EQ(edge[0][0].toInt(), 2);
  EXPECT_EQ(edge[0][1].toInt(), 2);
  EXPECT_EQ(edge[0][2].toInt(), 1);
  EXPECT_TRUE(edge[0][3].toBool());

  SelectCursor(23);
  Child<QSpinBox>("spCursorCount")->setValue(5);
  Child<QToolButton>("bnMultiRight")->click();
  Child<QToolButton>("bnMultiRight")->click();
  ASSERT_EQ(edge.count(), 3);
  EXPECT_EQ(edge[1][0].toInt(), 23);
  EXPECT_EQ(edge[1][2].toInt(), 3);
  EXPECT_EQ(edge[2][0].toInt(), 25);
  Child<QComboBox>("cbMoveType")->setCurrentIndex(1);
  Child<QComboBox>("cbMoveType")->setCurrentIndex(0);
  Child<QToolButton>("bnMultiLeft")->click();
  EXPECT_EQ(edge[3][0].toInt(), 23);
  EXPECT_FALSE(edge[3][3].toBool());
}

TEST_F(LaCursorMoveTest, ValueTextBecomesValueAndMaskAndAnEmptyTextTurnsRed) {
  QSignalSpy value(&move, &LaCursorMove::sig_CursorMoveByValueMatch);
  ASSERT_TRUE(move.SetValueMatchSearch("BUS", "1X0Xb"));
  Child<QToolButton>("bnRight")->click();
  ASSERT_EQ(value.count(), 1);
  EXPECT_EQ(value[0][5].toULongLong(), 8u);
  EXPECT_EQ(value[0][6].toULongLong(), 10u);
  Child<QLineEdit>("edValueMatch")->clear();
  Child<QToolButton>("bnRight")->click();
  EXPECT_EQ(value.count(), 1);
  EXPECT_EQ(Child<QLineEdit>("edValueMatch")->styleSheet(), LaCursorMove::kInvalidStyle);
  EXPECT_FALSE(move.SetValueMatchSearch("NOPE", "1"));
}

TEST_F(LaCursorMoveTest, TimeFieldsAreReadExactlyAndBadOnesTurnRed) {
  struct Case {
    const char* text;
    int unit;
    bool ok;
    qint64 ps;
  } cases[] = {{"2.5", 1, true, 2500},
               {"0.3", 2, true, 300000},
               {"10", 4, true, 10000000000000},
               {"1.0005", 1, true, 1000},
               {"abc", 1, false, 0},
               {"-5", 1, false, 0},
               {"9223372036854775808", 0, false, 0},
               {"10000000", 4, false, 0},
               {"", 2, false, 0}};
  for (const Case& c : cases) {
    qint64 ps = -1;
    EXPECT_EQ(LaCursorMove::ReadTimeField(c.text, c.unit, &ps), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ps, c.ps) << c.text;
    }
  }
  QSignalSpy time(&move, &LaCursorMove::sig_CursorMoveByTime);
  move.SetTimeSearch(2500);
  EXPECT_EQ(Child<QLineEdit>("edTimePeriod")->text(), "2500");
  Child<QLineEdit>("edTimePeriod")->setText("abc");
  Child<QToolButton>("bnRight")->click();
  EXPECT_EQ(time.count(), 0);
  EXPECT_EQ(Child<QLineEdit>("edTimePeriod")->styleSheet(), LaCursorMove::kInvalidStyle);
  Child<QLineEdit>("edTimePeriod")->setText("2.5");
  Child<QComboBox>("cbTimeUnit")->setCurrentIndex(1);
  Child<QToolButton>("bnRight")->click();
  ASSERT_EQ(time.count(), 1);
  EXPECT_EQ(time[0][4].toULongLong(), 2500u);
  EXPECT_TRUE(Child<QLineEdit>("edTimePeriod")->styleSheet().isEmpty());
}

TEST_F(LaCursorMoveTest, EntryPointsWriteTimesInTheLargestWholeUnitAndCheckTheirArguments) {
  const std::pair<qint64, std::pair<const char*, const char*>> times[] = {
      {5000000, {"5", "us"}}, {1500, {"1500", "ps"}}, {1000000, {"1000", "ns"}}};
  for (const auto& [ps, expected] : times) {
    move.SetTimeSearch(ps);
    EXPECT_EQ(Child<QLineEdit>("edTimePeriod")->text(), expected.first);
    EXPECT_EQ(Child<QComboBox>("cbTimeUnit")->currentText(), expected.second);
  }
  EXPECT_FALSE(move.SetEdgeSearch("CLK(A0)", 3, 0));
  EXPECT_TRUE(move.SetEdgeSearch("CLK(A0)", 4, 1));
  EXPECT_TRUE(move.StartSearch(0, 25, 1));
  EXPECT_FALSE(move.StartSearch(0, 25, 2));
  EXPECT_FALSE(move.StartSearch(0, 3, -1));

  QSignalSpy pulse(&move, &LaCursorMove::sig_CursorMoveSearchPulseWidth);
  ASSERT_TRUE(move.SetPulseWidthSearch("CLK", 0, 6, 1000, 0));
  Child<QLineEdit>("edPulseTime2")->clear();
  Child<QToolButton>("bnRight")->click();
  EXPECT_EQ(pulse.count(), 0);
  EXPECT_EQ(Child<QLineEdit>("edPulseTime2")->styleSheet(), LaCursorMove::kInvalidStyle);
  EXPECT_TRUE(Child<QLineEdit>("edPulseTime2")->isVisibleTo(&move));
}

TEST_F(LaCursorMoveTest, SearchesInTheAreaLandWhereTheSamplesSay) {
  // Rising edges of channel 0, every second one.
  ASSERT_TRUE(move.SetEdgeSearch("CLK(A0)", 2, 0));
  area.Cursors()->enabled[0] = true;
  area.Cursors()->time[0] = 0;
  ASSERT_TRUE(move.StartSearch(0, 0, 3));
  ASSERT_TRUE(area.GetCursorMoveResult());
  const std::vector<qint64> rising = Oracle(0, [](int v, int p) { return (v & 1) && !(p & 1); });
  for (int k = 0; k < 3; ++k) EXPECT_EQ(area.Cursors()->time[k], rising[size_t(2 * k + 1)]) << k;

  // Time steps.
  area.Cursors()->time[0] = 0;
  move.SetTimeSearch(25000);
  ASSERT_TRUE(move.StartSearch(0, 0, 2));
  EXPECT_EQ(area.Cursors()->time[0], 25000);
  EXPECT_EQ(area.Cursors()->time[1], 50000);

  // The bus reaching 0101 (5) from the reference on.
  area.Cursors()->time[0] = 0;
  ASSERT_TRUE(move.SetValueMatchSearch("BUS", "0101b"));
  ASSERT_TRUE(move.StartSearch(0, 0, 2));
  ASSERT_TRUE(area.GetCursorMoveResult());
  const std::vector<qint64> fives = Oracle(0, [](int v, int p) { return (v & 0xF) == 5 && (p & 0xF) != 5; });
  EXPECT_EQ(area.Cursors()->time[0], fives[0]);
  EXPECT_EQ(area.Cursors()->time[1], fives[1]);

  // Left from the last record finds the previous match.
  area.Cursors()->time[0] = qint64(area.DataStore()->TimeStampAt(63));
  ASSERT_TRUE(move.StartSearch(1, 0, 1));
  EXPECT_EQ(area.Cursors()->time[0], fives.back());

  // Past the end: the message, and the result stays false.
  area.Cursors()->time[0] = qint64(area.DataStore()->TimeStampAt(63)) + 5;
  move.SetEdgeSearch("CLK(A0)", 1, 2);
  ASSERT_TRUE(move.StartSearch(0, 0, 1));
  EXPECT_FALSE(area.GetCursorMoveResult());
}

TEST(LaCursorMove, AreaWithoutLabelsLeavesThePanelDisabled) {
  WaveformArea area(1, 16, 1);
  LaCursorMove move;
  move.SetWaveformArea(&area);
  EXPECT_FALSE(move.isEnabled());
  area.AddChannelLabel("A", 0);
  emit area.sig_LabelUpdate(area.Label(0), 1, nullptr);
  EXPECT_TRUE(move.isEnabled());
}

}  // namespace
