// Cursors of the waveform area and their searches, over in-memory and
// mapped stores, checked against plain scans of the same records.
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// The records of a test capture: time stamps and one byte per record.
struct Capture {
  std::vector<quint64> times;
  std::vector<uchar> values;
  int Bit(size_t v, int c) const { return (values[v] >> c) & 1; }
};

// Random levels on channels 0..2, one record per change, ending with a
// record that repeats the last value.
Capture RandomCapture(unsigned seed, int records) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> gap(1, 40);
  Capture c;
  uchar v = 0;
  quint64 t = 1000;
  for (int i = 0; i < records - 1; ++i) {
    c.times.push_back(t);
    c.values.push_back(v);
    uchar next;
    do next = uchar(rng() & 7);
    while (next == v);
    v = next;
    t += quint64(gap(rng)) * 100;
  }
  c.times.push_back(t);
  c.values.push_back(c.values.back());
  return c;
}

class CursorTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    window.setAccessibleName("KVLMainWindow");
    window.resize(1002, 602);
    area = new WaveformArea(1, 16, 4, &window);
    area->SetPageLink(&link);
    window.show();
    area->resize(1000, 600);
    area->RecalcLayout(true);
    for (int k = 0; k < 3; ++k) area->onAddDefaultLabel(false);
    QObject::connect(area, &WaveformArea::sig_CursorUpdate, [this](LPCURSOR_INFO) { ++cursorUpdates; });
    QObject::connect(area, &WaveformArea::sig_CursorMoved, [this] { ++cursorMoves; });
    QObject::connect(area, &WaveformArea::sig_CursorMoved_WithIdx,
                     [this](int i) { movedWithIdx.push_back(i); });
  }

  void Load(const Capture& c) {
    capture = c;
    area->ReallocateWfmList(GetParam());
    WfmDataStore* s = area->DataStore();
    s->SetSampleBits(16);
    for (size_t i = 0; i < c.times.size(); ++i) {
      const uchar bytes[2] = {c.values[i], 0};
      s->AppendSample(c.times[i], bytes, 2);
    }
    if (GetParam()) {
      s->timeStamps->Map(1);
      s->samples->Map(1);
    }
    area->onStopCaptureEx(false);
  }

  // The texts of the hints shown since the last call.
  QStringList TakeHints() {
    QStringList texts;
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (!w->inherits("HintMsgWidget")) continue;
      for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
      w->setParent(nullptr);
      w->deleteLater();
    }
    return texts;
  }

  void SetCursor(int i, qint64 t, bool on = true) {
    area->Cursors()->time[i] = t;
    area->Cursors()->enabled[i] = on;
  }
  qint64 Time(int i) const { return area->Cursors()->time[i]; }
  qint64 Ts(size_t v) const { return qint64(capture.times[v]); }

  // Records after the reference record d (the first at or after t0) that
  // pass the test, scanning right.
  std::vector<qint64> ScanRight(qint64 t0, const std::function<bool(size_t)>& pass) const {
    size_t d = 0;
    while (d < capture.times.size() && Ts(d) < t0) ++d;
    std::vector<qint64> found;
    for (size_t v = d + 1; v < capture.times.size(); ++v)
      if (pass(v)) found.push_back(Ts(v));
    return found;
  }

  FakePageLink link;
  QWidget window;
  WaveformArea* area = nullptr;
  Capture capture;
  int cursorUpdates = 0;
  int cursorMoves = 0;
  std::vector<int> movedWithIdx;
};

TEST_P(CursorTest, AddingAndDeletingCursors) {
  Load(RandomCapture(1, 400));
  area->SetDisplayRange(2000, 50000);
  const double pxTime = double(area->DisplayWidth()) / area->Layout().waveform.width();

  // All 26 shown: nothing changes.
  for (int i = 0; i < 26; ++i) SetCursor(i, 100 + i);
  CURSOR_INFO before = *area->Cursors();
  area->onAddNewCursor();
  EXPECT_EQ(cursorUpdates, 0);
  EXPECT_EQ(0, memcmp(&before, area->Cursors(), sizeof before));

  // "A" free: 15 pixels right of the display start.
  area->Cursors()->enabled[0] = false;
  area->onAddNewCursor();
  EXPECT_TRUE(area->Cursors()->enabled[0]);
  EXPECT_EQ(Time(0), area->DisplayStart() + qint64(pxTime * 15));
  EXPECT_EQ(cursorUpdates, 1);

  // "C" free after a "B" near the end: past the end it goes mid-view.
  SetCursor(1, Ts(capture.times.size() - 1) - 1);
  area->Cursors()->enabled[2] = false;
  area->onAddNewCursor();
  EXPECT_EQ(Time(2), area->DisplayStart() + area->DisplayWidth() / 2);

  // Deleting a hidden cursor says nothing; a shown one keeps its time.
  cursorUpdates = 0;
  area->Cursors()->enabled[5] = false;
  area->onDelCursor(5);
  EXPECT_EQ(cursorUpdates, 0);
  area->onDelCursor(7);
  EXPECT_EQ(cursorUpdates, 1);
  EXPECT_FALSE(area->Cursors()->enabled[7]);
  EXPECT_EQ(Time(7), 107);
  area->onDelCursor(26);
  EXPECT_EQ(cursorUpdates, 1);
  area->SetCurrentCursor(3);
  area->onDelCursor(-1);
  EXPECT_EQ(area->CurrentCursor(), 0);
  for (int i = 0; i < 26; ++i) EXPECT_FALSE(area->Cursors()->enabled[i]) << i;
}

TEST_P(CursorTest, TimeStepsStopAtTheEnds) {
  Load(RandomCapture(2, 50));
  const qint64 last = Ts(49);
  struct Case {
    qint64 ref;
    bool right;
    qint64 step;
    std::vector<qint64> expected;
  };
  const Case cases[] = {
      {last - 250, true, 100, {last - 150, last - 50, last, last}},
      {Ts(0) + 250, false, 100, {Ts(0) + 150, Ts(0) + 50, Ts(0), Ts(0)}},
      {5000, true, 0, {5000, 5000, 5000, 5000}},
  };
  for (const Case& c : cases) {
    SetCursor(0, c.ref);
    cursorMoves = 0;
    area->onCursorMoveByTime(0, 1, 4, c.right, quint64(c.step));
    EXPECT_TRUE(area->GetCursorMoveResult());
    EXPECT_EQ(cursorMoves, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Time(1 + k), c.expected[size_t(k)]) << c.ref << " " << k;
  }
}

TEST_P(CursorTest, EdgeSearchesMatchAPlainScan) {
  Load(RandomCapture(3, 3000));
  struct Case {
    int channel, type, every;
  };
  const Case cases[] = {{0, 0, 1}, {1, 1, 3}, {2, 2, 1}, {0, 2, 3}};
  for (const Case& c : cases) {
    const std::vector<qint64> refs = {0, Ts(100), Ts(1500)};
    for (qint64 ref : refs) {
      SetCursor(0, ref);
      const std::vector<qint64> edges = ScanRight(ref, [&](size_t v) {
        const int b = capture.Bit(v, c.channel), p = capture.Bit(v - 1, c.channel);
        return b != p && (c.type == 2 || b == (c.type == 0 ? 1 : 0));
      });
      area->onCursorMoveByEdge(0, 1, 5, true, c.channel, c.every, c.type);
      ASSERT_TRUE(area->GetCursorMoveResult());
      for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Time(1 + k), edges[size_t((k + 1) * c.every - 1)])
            << c.channel << " " << c.type << " " << k;
    }
  }
}

TEST_P(CursorTest, LeftRisingSearchCountsTheFirstRecord) {
  // Low, rising once at record 3, then other channels move.
  Capture rises{{1000, 2000, 3000, 4000, 5000, 6000, 7000}, {0, 2, 0, 1, 3, 1, 1}};
  Load(rises);
  SetCursor(0, 7000);
  area->onCursorMoveByEdge(0, 1, 1, false, 0, 1, 0);
  EXPECT_TRUE(area->GetCursorMoveResult());
  EXPECT_EQ(Time(1), 4000);

  // High from the start, falling once: never rises.
  Capture falls{{1000, 2000, 3000, 4000, 5000}, {1, 3, 0, 2, 2}};
  Load(falls);
  TakeHints();
  SetCursor(0, 5000);
  area->onCursorMoveByEdge(0, 1, 1, false, 0, 1, 0);
  EXPECT_FALSE(area->GetCursorMoveResult());
  EXPECT_EQ(TakeHints(), QStringList{"Search reached the beginning of waveform!"});
}

TEST_P(CursorTest, ValueMatchWaitsForTheValueToLeaveAndReturn) {
  Capture c{{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}, {5, 5, 1, 5, 4, 5, 7, 7}};
  Load(c);
  // Row 0 is channel 0 alone; a bus of channels 0..2 is added.
  const int bus = area->AddBusLabel("BUS", {0, 1, 2}, 0);
  SetCursor(0, 1000);  // 5 already holds here
  area->onCursorMoveByValueMatch(0, 1, 2, true, bus, 5, 7);
  ASSERT_TRUE(area->GetCursorMoveResult());
  EXPECT_EQ(Time(1), 4000);
  EXPECT_EQ(Time(2), 6000);
  // Masked to channel 0 only (value 1): 1 runs through 4000, 5000 is 0.
  SetCursor(0, 1000);
  area->onCursorMoveByValueMatch(0, 1, 1, true, bus, 1, 1);
  EXPECT_EQ(Time(1), 6000);
}

TEST_P(CursorTest, PulsesOfBothLevelsInAWindowAreFoundAtTheirStart) {
  Load(RandomCapture(4, 2000));
  const qint64 t1 = 500, t2 = 2000;
  // Channel 0's transitions, then every pulse between two of them.
  std::vector<size_t> transitions;
  for (size_t v = 1; v < capture.times.size(); ++v)
    if (capture.Bit(v, 0) != capture.Bit(v - 1, 0)) transitions.push_back(v);
  std::vector<qint64> starts;
  for (size_t k = 1; k < transitions.size(); ++k) {
    const qint64 w = Ts(transitions[k]) - Ts(transitions[k - 1]);
    if (t1 < w && w < t2) starts.push_back(Ts(transitions[k - 1]));
  }
  ASSERT_GE(starts.size(), 6u);
  SetCursor(0, 0);
  area->onCursorMoveByPulseWidth(0, 1, 6, true, 0, 2, 6, t1, t2);
  ASSERT_TRUE(area->GetCursorMoveResult());
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Time(1 + k), starts[size_t(k)]) << k;
}

TEST_P(CursorTest, SearchesThatCannotRunSaySo) {
  // An empty store.
  area->ReallocateWfmList(GetParam());
  area->onCursorMoveByEdge(0, 3, 1, true, 0, 1, 0);
  EXPECT_EQ(TakeHints(), QStringList{"Waveform is empty!"});
  EXPECT_EQ(movedWithIdx, std::vector<int>{3});

  Load(RandomCapture(5, 200));
  TakeHints();
  area->onCursorMoveByTextMatch(0, 2, 1, true, 0, "A");
  EXPECT_EQ(TakeHints(), QStringList{"Decoder is not available!"});
  EXPECT_EQ(movedWithIdx.back(), 2);

  // From the last time stamp and from past it, right: the end message, no
  // read beyond the last record.
  const qint64 last = Ts(199);
  for (qint64 ref : {last, last + 1000}) {
    const int bus = area->AddBusLabel("B", {0, 1}, 0);
    SetCursor(0, ref);
    area->onCursorMoveByEdge(0, 1, 1, true, 0, 1, 2);
    EXPECT_EQ(TakeHints(), QStringList{"Search reached the end of waveform!"}) << ref;
    area->onCursorMoveByValueMatch(0, 1, 1, true, bus, 1, 3);
    EXPECT_EQ(TakeHints(), QStringList{"Search reached the end of waveform!"}) << ref;
    area->onCursorMoveByPulseWidth(0, 1, 1, true, 0, 2, 0, 0, 0);
    EXPECT_EQ(TakeHints(), QStringList{"Search reached the end of waveform!"}) << ref;
    EXPECT_FALSE(area->GetCursorMoveResult());
  }
}

TEST_P(CursorTest, MoveToTargets) {
  Load(RandomCapture(6, 300));
  area->SetTrigger(true, Ts(150));
  auto moveTo = [&](int data) {
    QAction a;
    a.setData(data);
    area->onMoveToAction(&a);
    // The target lies in the view after the move.
    return area->DisplayStart();
  };
  struct Case {
    int data;
    qint64 target;
  };
  SetCursor(4, Ts(250), false);  // "E" hidden
  const Case cases[] = {{1, Ts(1)}, {3, Ts(299)}, {4, Ts(298)}, {6, Ts(150)}, {4100, Ts(250)}};
  for (const Case& c : cases) {
    area->SetDisplayRange(0, 1000);
    const qint64 start = moveTo(c.data);
    EXPECT_LE(start, c.target) << c.data;
    EXPECT_GE(start + area->DisplayWidth(), c.target) << c.data;
  }
  // First change of the selected rows (channel 1) forward and backward.
  area->SelectLabels({1});
  size_t fwd = 1;
  while (capture.Bit(fwd, 1) == capture.Bit(0, 1)) ++fwd;
  size_t back = 298;
  while (capture.Bit(back, 1) == capture.Bit(299, 1)) --back;
  for (auto [data, target] : {std::pair<int, qint64>{2, Ts(fwd)}, {5, Ts(back)}}) {
    area->SetDisplayRange(Ts(299) / 2, 100);
    const qint64 start = moveTo(data);
    EXPECT_LE(start, target) << data;
    EXPECT_GE(start + area->DisplayWidth(), target) << data;
  }
  area->SelectLabels({});
  TakeHints();
  moveTo(2);
  EXPECT_EQ(TakeHints(), QStringList{"No Channel Label Selected!"});
}

TEST_P(CursorTest, ANewTriggeredCaptureMovesTheCursorsWithTheTrigger) {
  Load(RandomCapture(7, 300));
  area->onTrigCursorPosChanged(quint64(Ts(100)), true);
  for (int i = 0; i < 26; ++i) {
    if (i != 19) SetCursor(i, Ts(100) + 1000 * (i + 1));
  }
  // The next capture triggers 5000 ps earlier on its time axis.
  area->onTrigCursorPosChanged(quint64(Ts(100) - 5000), true);
  area->onStopCaptureEx(false);
  EXPECT_EQ(Time(19), Ts(100) - 5000);
  for (int i = 0; i < 25; ++i) {
    if (i == 19) continue;
    EXPECT_EQ(Time(i) - Time(19), 1000 * (i + 1)) << i;
  }
  EXPECT_EQ(Time(25), Ts(100) + 26000);
}

INSTANTIATE_TEST_SUITE_P(Stores, CursorTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Mapped" : "Ram"; });

}  // namespace
