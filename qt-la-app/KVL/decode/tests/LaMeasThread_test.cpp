// The measurement thread against a brute-force reference over synthetic
// waveforms, and its edge cases one by one.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <random>
#include <vector>

#include "core/ValueFormat.h"
#include "decode/LA_RUNTIME_MEAS_VAR.h"
#include "decode/LaMeasThread.h"
#include "decode/tests/SyntheticCapture.h"

namespace {

struct RunResult {
  std::vector<LA_RUNTIME_MEAS_VAR> records;
  int complete = -1;
};

RunResult Measure(DecodeCaptureSource* source, std::vector<LA_RUNTIME_MEAS_VAR> records,
                  quint64 minStable = 1000) {
  auto* array = new LA_RUNTIME_MEAS_VAR[records.size()];
  for (size_t i = 0; i < records.size(); ++i) array[i].CopyFrom(records[i]);
  LaMeasThread thread;
  thread.SetSource(source);
  thread.SetRecords(array, int(records.size()));
  thread.SetMinStableTime(minStable);
  RunResult result;
  QObject::connect(
      &thread, &LaMeasThread::Done, &thread, [&](LA_RUNTIME_MEAS_VAR*, int n) { result.complete = n; },
      Qt::DirectConnection);
  thread.start();
  thread.wait();
  for (size_t i = 0; i < records.size(); ++i) result.records.push_back(array[i]);
  delete[] array;
  return result;
}

LA_RUNTIME_MEAS_VAR Record(quint32 type, qint64 start, qint64 end, int a = 0, int b = 1) {
  LA_RUNTIME_MEAS_VAR r;
  r.Reset();
  r.type = type;
  r.channelA = a;
  r.channelB = b;
  r.rangeStart = start;
  r.rangeEnd = end;
  return r;
}

// A waveform: levels of channel 0 (and 1) at given times.
struct Wave {
  std::vector<quint64> times;
  std::vector<quint32> levels;
  void Fill(SyntheticCapture* c) const {
    for (size_t i = 0; i < times.size(); ++i) c->Add(times[i], levels[i]);
  }
};

Wave Square(int samples, quint64 step) {
  Wave w;
  for (int i = 0; i < samples; ++i) {
    w.times.push_back(1000 + quint64(i) * step);
    w.levels.push_back(quint32(i & 1));
  }
  return w;
}

Wave Irregular(int samples, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> gap(1, 9);
  std::bernoulli_distribution flip(0.4);
  Wave w;
  quint64 t = 1000;
  quint32 level = 0;
  for (int i = 0; i < samples; ++i) {
    w.times.push_back(t);
    w.levels.push_back(level);
    t += quint64(gap(gen)) * 1000;
    if (flip(gen)) level ^= 1;
  }
  return w;
}

// The reference: the edges of channel 0 the measurement sees for a range.
struct Reference {
  std::vector<quint64> edges;  // change times after the starting sample, up to the end
  bool edgeAtStart = false;
  int startLevel = 0;
  std::vector<int> levelAfter;
};

Reference Edges(const Wave& w, quint64 start, quint64 end) {
  // The sample in effect at start (or the first one).
  size_t s = 0;
  while (s + 1 < w.times.size() && w.times[s + 1] <= start) ++s;
  if (start > w.times.back()) s = w.times.size() - 2;
  Reference r;
  r.startLevel = int(w.levels[s] & 1);
  r.edgeAtStart = w.times[s] == start && s > 0 && (w.levels[s - 1] & 1) != (w.levels[s] & 1);
  for (size_t j = s + 1; j < w.times.size() && w.times[j] <= end; ++j) {
    if ((w.levels[j] & 1) != (w.levels[j - 1] & 1)) {
      r.edges.push_back(w.times[j]);
      r.levelAfter.push_back(int(w.levels[j] & 1));
    }
  }
  return r;
}

QString T(double ps) { return FormatTimeValue(ps, 3, false); }

}  // namespace

TEST(LaMeasThread, MatchesBruteForceReferenceOverWaveformsAndTypes) {
  struct Case {
    const char* name;
    Wave wave;
  };
  const std::vector<Case> waves = {
      {"square", Square(40, 1000)}, {"irregular 1", Irregular(300, 1)}, {"irregular 2", Irregular(300, 7)}};
  for (const Case& c : waves) {
    SyntheticCapture capture;
    c.wave.Fill(&capture);
    const quint64 first = c.wave.times.front(), last = c.wave.times.back();
    // Ranges: all, from an inner edge exactly, from before the first sample.
    const Reference whole = Edges(c.wave, first, last);
    const quint64 innerEdge = whole.edges[whole.edges.size() / 3];
    const std::vector<std::pair<quint64, quint64>> ranges = {{first, last}, {innerEdge, last}, {0, last - 1}};
    for (const auto& range : ranges) {
      SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(range.first));
      const Reference ref = Edges(c.wave, range.first, range.second);
      std::vector<LA_RUNTIME_MEAS_VAR> records;
      for (quint32 type = 1; type <= 10; ++type)
        records.push_back(Record(type, qint64(range.first), qint64(range.second)));
      const RunResult run = Measure(&capture, records);
      ASSERT_EQ(run.complete, 10);
      const auto& e = ref.edges;
      const size_t n = e.size();
      // Edge Count counts an edge exactly at the range start, Period does not.
      EXPECT_EQ(run.records[2].totalText, QString::number(qint64(n + (ref.edgeAtStart ? 1 : 0))));
      // Period: n edges give n - 2 periods.
      ASSERT_GE(n, 3u);
      quint64 maxP = 0, minP = range.second - range.first, sum = 0, maxAt = 0, minAt = 0;
      double maxR = 0, minR = 1e12, sumR = 0;
      for (size_t k = 2; k < n; ++k) {
        const quint64 p = e[k] - e[k - 2];
        if (p > maxP) maxP = p, maxAt = e[k - 2];
        if (p < minP) minP = p, minAt = e[k - 2];
        sum += p;
        const quint64 pulse = ref.levelAfter[k] == 1 ? e[k - 1] - e[k - 2] : e[k] - e[k - 1];
        const double ratio = double(pulse) / double(p);
        maxR = std::max(maxR, ratio);
        minR = std::min(minR, ratio);
        sumR += ratio;
      }
      const LA_RUNTIME_MEAS_VAR& period = run.records[0];
      EXPECT_TRUE(period.valid);
      EXPECT_EQ(period.maxText, T(double(maxP)));
      EXPECT_EQ(period.minText, T(double(minP)));
      EXPECT_EQ(period.avgText, T(double(sum) / double(n - 2)));
      EXPECT_EQ(period.maxPosition, maxAt);
      EXPECT_EQ(period.minPosition, minAt);
      // Frequency: Maximum from the shortest period, positions kept.
      const LA_RUNTIME_MEAS_VAR& freq = run.records[1];
      EXPECT_EQ(freq.maxText, FormatFrequency(1e12 / double(minP), 3));
      EXPECT_EQ(freq.minText, FormatFrequency(1e12 / double(maxP), 3));
      EXPECT_EQ(freq.maxPosition, maxAt);
      EXPECT_EQ(freq.totalText, "---");
      // Positive duty cycle: n - 2 ratios.
      EXPECT_EQ(run.records[6].avgText, QString::number(sumR / double(n - 2) * 100, 'g', 6) + "%");
      EXPECT_EQ(run.records[6].maxText, QString::number(maxR * 100, 'g', 6) + "%");
      // Cycle count: changes back to the starting level.
      qint64 cycles = 0;
      for (size_t k = 0; k < n; ++k) cycles += ref.levelAfter[k] == ref.startLevel;
      EXPECT_EQ(run.records[3].totalText, QString::number(cycles));
      // Positive pulse count: armed by the edge at the start or the first rise.
      bool armed = ref.edgeAtStart;
      qint64 pulses = 0;
      quint64 widthSum = 0, start = 0;
      bool inPulse = false;
      qint64 widths = 0;
      for (size_t k = 0; k < n; ++k) {
        if (!armed) {
          armed = ref.levelAfter[k] == 1;
        } else if (ref.levelAfter[k] == 0) {
          ++pulses;
        }
        if (ref.levelAfter[k] == 1) {
          start = e[k];
          inPulse = true;
        } else if (inPulse) {
          widthSum += e[k] - start;
          ++widths;
          inPulse = false;
        }
      }
      EXPECT_EQ(run.records[4].totalText, QString::number(pulses));
      EXPECT_EQ(run.records[8].totalText, T(double(widthSum)));
      EXPECT_EQ(run.records[8].avgText, T(double(widthSum) / double(widths)));
    }
  }
}

TEST(LaMeasThread, TwoEdgesGiveNoPeriodAndConstantChannelsGiveZeroTime) {
  SyntheticCapture capture;
  capture.Add(0, 0);
  capture.Add(1000, 1);
  capture.Add(2000, 0);
  capture.Add(3000, 0);
  const RunResult run = Measure(&capture, {Record(1, 0, 3000), Record(3, 0, 3000), Record(260, 0, 3000, 1),
                                           Record(261, 0, 3000, 1), Record(264, 0, 3000, 1)});
  EXPECT_FALSE(run.records[0].valid);
  EXPECT_EQ(run.records[1].totalText, "2");
  // Channel 1 never changes: always valid, high time 0.
  EXPECT_TRUE(run.records[2].valid);
  EXPECT_EQ(run.records[2].value, 0);
  EXPECT_EQ(run.records[2].minText, T(0));
  EXPECT_TRUE(run.records[2].avgText.isEmpty());
  // The time after the last change is not added.
  EXPECT_EQ(run.records[3].value, 0);
  EXPECT_TRUE(run.records[4].valid);
  EXPECT_EQ(run.records[4].totalText, "0");
}

TEST(LaMeasThread, RangeStartsBeforeFirstAndAfterLastSample) {
  SyntheticCapture capture;
  for (int i = 0; i < 10; ++i) capture.Add(1000 + quint64(i) * 1000, quint32(i & 1));
  // Before the first sample the walk starts at the first one; after the
  // last it starts at the second-to-last, so the last edge still counts.
  const RunResult run = Measure(&capture, {Record(3, 0, 20000), Record(3, 50000, 60000),
                                           Record(264, 50000, 60000), Record(265, 50000, 60000)});
  EXPECT_EQ(run.records[0].totalText, "9");
  EXPECT_EQ(run.records[1].totalText, "1");
  EXPECT_EQ(run.records[2].totalText, "1");
  EXPECT_EQ(run.records[3].totalText, "0");
}

TEST(LaMeasThread, DelaysOnOneSampleAreZeroAndPhaseNeedsTwoRises) {
  SyntheticCapture capture;
  // A and B rise together at 1000; A rises again at 5000, B at 8000.
  capture.Add(0, 0b00);
  capture.Add(1000, 0b11);
  capture.Add(3000, 0b00);
  capture.Add(5000, 0b01);
  capture.Add(8000, 0b11);
  capture.Add(9000, 0b11);
  const RunResult run = Measure(&capture, {Record(11, 0, 9000), Record(15, 0, 9000)});
  const LA_RUNTIME_MEAS_VAR& rise = run.records[0];
  EXPECT_TRUE(rise.valid);
  EXPECT_EQ(rise.minText, T(0));
  EXPECT_EQ(rise.minPosition, 1000u);
  EXPECT_EQ(rise.maxText, T(3000));
  EXPECT_EQ(rise.maxPosition, 8000u);
  EXPECT_EQ(rise.avgText, T(1500));
  // One A rise handled as a reference only: no phase.
  EXPECT_FALSE(run.records[1].valid);
  SyntheticCapture same;
  same.Add(0, 0);
  same.Add(1000, 0b11);
  same.Add(2000, 0b11);
  const RunResult one = Measure(&same, {Record(11, 0, 2000)});
  EXPECT_TRUE(one.records[0].valid);
  EXPECT_EQ(one.records[0].minText, T(0));
  EXPECT_EQ(one.records[0].maxText, T(0));
}

TEST(LaMeasThread, QualifiedEdgesRetryTheOtherSideAndRejectOccurrencesOfB) {
  SyntheticCapture capture;
  // B (channel 1) rises at 10000, A (channel 0) rises at 50000; both stay
  // high well beyond the stable time.
  capture.Add(0, 0b00);
  capture.Add(10000, 0b10);
  capture.Add(50000, 0b11);
  capture.Add(90000, 0b00);
  capture.Add(100000, 0b00);
  // 277: A rise to the next B rise finds none after A, so 281 (previous) is tried.
  LA_RUNTIME_MEAS_VAR next = Record(277, 0, 100000);
  LA_RUNTIME_MEAS_VAR occurrence = Record(277, 0, 100000);
  occurrence.occurrenceB = 1;
  LA_RUNTIME_MEAS_VAR direct = Record(256, 0, 100000);
  LA_RUNTIME_MEAS_VAR farChannel = Record(256, 0, 100000, 5000, 1);
  const RunResult run = Measure(&capture, {next, occurrence, direct, farChannel}, 1000);
  EXPECT_TRUE(run.records[0].valid);
  EXPECT_EQ(run.records[0].type, 277u);
  EXPECT_EQ(run.records[0].value, -40000.0);
  EXPECT_EQ(run.records[0].minPosition, 50000u);
  EXPECT_EQ(run.records[0].maxPosition, 10000u);
  EXPECT_FALSE(run.records[1].valid);
  EXPECT_TRUE(run.records[2].valid);
  EXPECT_EQ(run.records[2].value, -40000.0);
  // A channel above 4095 is skipped: the record stays as handed in.
  EXPECT_FALSE(run.records[3].valid);
  EXPECT_TRUE(run.records[3].minText.isEmpty());
}

TEST(LaMeasThread, LevelOfAAtReferenceEventOfB) {
  SyntheticCapture capture;
  capture.Add(0, 0b01);
  capture.Add(1000, 0b00);
  capture.Add(2000, 0b11);
  capture.Add(3000, 0b11);
  const RunResult run = Measure(&capture, {Record(515, 0, 3000), Record(514, 0, 3000), Record(516, 0, 3000)});
  EXPECT_TRUE(run.records[0].valid);
  EXPECT_EQ(run.records[0].minPosition, 2000u);
  EXPECT_EQ(run.records[0].avgText, "1");
  EXPECT_EQ(run.records[1].minPosition, 0u);
  EXPECT_EQ(run.records[1].avgText, "1");
  EXPECT_FALSE(run.records[2].valid);
}

TEST(LaMeasThread, EmptyStoreAndUnknownTypesGiveNoResult) {
  SyntheticCapture empty;
  LA_RUNTIME_MEAS_VAR untouched = Record(270, 0, 100);
  untouched.totalText = "kept";
  const RunResult run = Measure(&empty, {Record(1, 0, 100), Record(3, 0, 100), untouched});
  EXPECT_EQ(run.complete, 3);
  EXPECT_FALSE(run.records[0].valid);
  EXPECT_FALSE(run.records[1].valid);
  EXPECT_EQ(run.records[2].totalText, "kept");
  EXPECT_EQ(empty.accesses, 0);
}

namespace {

// Asks the thread to stop once the walk has read a given sample.
class StoppingCapture final : public DecodeCaptureSource {
 public:
  qint64 RecordCount() const override { return 1000000; }
  quint64 TimeStampAt(qint64 i) const override {
    if (i == 5000 && thread) thread->onForceStop();
    return quint64(i) * 1000;
  }
  const uchar* SampleAt(qint64 i) const override { return &bytes[i & 1]; }
  int BytesPerSample() const override { return 1; }
  LaMeasThread* thread = nullptr;
  uchar bytes[2] = {0, 1};
};

}  // namespace

TEST(LaMeasThread, StopEndsTheRunWithNoCompleteRecords) {
  StoppingCapture capture;
  auto* array = new LA_RUNTIME_MEAS_VAR[3];
  for (int i = 0; i < 3; ++i) array[i] = Record(3, 0, 999999000);
  LaMeasThread thread;
  capture.thread = &thread;
  thread.SetSource(&capture);
  thread.SetRecords(array, 3);
  int complete = -1;
  QObject::connect(
      &thread, &LaMeasThread::Done, &thread, [&](LA_RUNTIME_MEAS_VAR*, int n) { complete = n; },
      Qt::DirectConnection);
  thread.start();
  thread.wait();
  EXPECT_EQ(complete, 0);
  // The walk ended near the stop, well before the end of the range.
  EXPECT_LT(array[0].value, 10000.0);
  delete[] array;
}
