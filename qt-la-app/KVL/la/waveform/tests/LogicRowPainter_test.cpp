#include "la/waveform/ColumnSampleTable.h"
#include "la/waveform/LiveWaveBuffer.h"
#include "la/waveform/LogicRowPainter.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The per-sample reference: every column's records are found by walking the
// store from the start, and every record of the run is looked at.
struct Reference {
  const WfmDataStore& s;
  int Bit(qint64 i, int c) const { return (*s.samples->at(i * s.recordBytes + c / 8) >> (c % 8)) & 1; }
  // Walks forward from record k (the times asked for ascend).
  qint64 InForce(quint64 t, qint64* k) const {
    while (*k + 1 < s.Count() && s.TimeStampAt(*k + 1) <= t) ++*k;
    return *k;
  }
  std::vector<LogicRowPainter::ColumnLevels> Columns(qint64 start, qint64 width, int columns, int channel) const {
    const qint64 n = s.Count();
    const quint64 last = s.TimeStampAt(n - 1);
    std::vector<qint64> entry;
    qint64 k = 0;
    for (int i = 0; i < columns; ++i) {
      const quint64 t = quint64(double(start) + double(i) * double(width) / double(columns));
      entry.push_back(t >= last ? n - 1 : InForce(t, &k));
    }
    const quint64 end = quint64(start + width);
    entry.push_back(end >= last ? n : InForce(end, &k));
    std::vector<LogicRowPainter::ColumnLevels> out;
    for (int i = 0; i < columns; ++i) {
      const qint64 i0 = entry[size_t(i)], i1 = entry[size_t(i) + 1];
      LogicRowPainter::ColumnLevels c;
      c.first = quint8(Bit(i0, channel));
      c.last = i1 > i0 ? quint8(Bit(i1 - 1, channel)) : c.first;
      for (qint64 k = i0; k < i1; ++k) c.changes |= quint8(Bit(k, channel) != c.first);
      out.push_back(c);
      if (i1 + 1 >= n) break;
    }
    return out;
  }
};

struct Views {
  const char* name;
  double startFraction;
  double widthFraction;
};

// Channel 0 flips on every other record, channel 2 never, the rest rarely.
const std::vector<double> kFlips = {0.5, 0.002, 0.0, 0.00005, 0, 0, 0, 0, 0, 0.02, 0, 0, 0, 0, 0, 0.3};

void CheckAgainstReference(const WfmDataStore& store, bool withSummaries) {
  LiveWaveBuffer buffer;
  if (withSummaries) {
    buffer.Rebuild(const_cast<WfmDataStore*>(&store));
    ASSERT_TRUE(buffer.TakeSnapshot());
    ASSERT_GT(buffer.snapshot().BlockCount(), 3);
  }
  const qint64 first = qint64(store.TimeStampAt(0));
  const qint64 span = qint64(store.TimeStampAt(store.Count() - 1)) - first;
  const Views views[] = {{"whole", 0, 1.0},      {"beyond end", 0.2, 1.5}, {"zoomed in", 0.5, 0.0005},
                         {"mid", 0.31, 0.07},    {"tail", 0.9, 0.2},       {"one pixel per record", 0.4, 0.0002}};
  const Reference ref{store};
  for (const Views& v : views) {
    const qint64 start = first + qint64(span * v.startFraction);
    const qint64 width = qMax<qint64>(1, qint64(span * v.widthFraction));
    // Few columns give runs of several whole summary blocks.
    for (int columns : {3, 5, 97, 640}) {
      std::vector<qint64> table;
      const qint64 lastIdx = store.Count() - 1;
      ASSERT_TRUE(ColumnSampleTable::Build(&store, start, width, columns, 0, lastIdx, &table,
                                           withSummaries ? &buffer.snapshot() : nullptr));
      WaveDrawContext ctx;
      ctx.store = &store;
      ctx.summary = withSummaries ? &buffer.snapshot() : nullptr;
      ctx.columnSample = &table;
      ctx.displayStart = start;
      ctx.displayWidth = width;
      LogicRowPainter painter(ctx);
      for (int channel : {0, 1, 2, 3, 9, 15}) {
        std::vector<LogicRowPainter::ColumnLevels> got;
        painter.ReduceChannel(channel, columns, &got);
        const auto want = ref.Columns(start, width, columns, channel);
        ASSERT_EQ(got.size(), want.size()) << v.name << " channel " << channel;
        for (size_t i = 0; i < want.size(); ++i) {
          ASSERT_EQ(got[i].first, want[i].first) << v.name << " channel " << channel << " column " << i;
          ASSERT_EQ(got[i].last, want[i].last) << v.name << " channel " << channel << " column " << i;
          ASSERT_EQ(got[i].changes, want[i].changes) << v.name << " channel " << channel << " column " << i;
        }
      }
    }
  }
}

TEST(LogicRowPainter, ColumnLevelsEqualThePerSampleReferenceInRam) {
  for (unsigned seed : {1u, 7u}) {
    auto store = MakeRandomStore(seed, 65000, 16, 40, kFlips);
    CheckAgainstReference(*store, true);
    CheckAgainstReference(*store, false);
  }
}

TEST(LogicRowPainter, ColumnLevelsEqualThePerSampleReferenceMapped) {
  QTemporaryDir dir;
  auto store = MakeRandomStore(3u, 45000, 16, 1000, kFlips, &dir);
  ASSERT_TRUE(store->timeStamps->Map(1));
  CheckAgainstReference(*store, true);
  CheckAgainstReference(*store, false);
}

TEST(LogicRowPainter, UniformBlocksAreDecidedWithoutReadingTheirRecords) {
  // A quiet channel across 30000 records inside summarised blocks: if the
  // painter read a record it would see the planted 1 that the (stale)
  // summary says is not there.
  std::vector<quint64> times;
  std::vector<std::vector<uchar>> values;
  for (int i = 0; i < 40001; ++i) {
    times.push_back(quint64(i));
    values.push_back({0});
  }
  auto store = MakeStore(times, values, 8);
  LiveWaveBuffer buffer;
  buffer.Rebuild(store.get());
  ASSERT_TRUE(buffer.TakeSnapshot());
  *store->samples->at(15000) = 1;
  WaveDrawContext ctx;
  ctx.store = store.get();
  ctx.summary = &buffer.snapshot();
  LogicRowPainter painter(ctx);
  EXPECT_FALSE(painter.RunChanges(5000, 35000, 0, 0));
  // Without summaries the same run is read record by record.
  ctx.summary = nullptr;
  EXPECT_TRUE(painter.RunChanges(5000, 35000, 0, 0));
}

TEST(LogicRowPainter, ChannelsPast64KeepTheirOwnBits) {
  // Channel 64 is high, channel 0 is low: a mask or a bit test that folded
  // channel 64 onto channel 0 would see the wrong level.
  std::vector<uchar> record(16, 0);
  record[8] = 1;
  auto store = MakeStore({0, 10}, {record, record}, 128);
  WaveDrawContext ctx;
  ctx.store = store.get();
  LogicRowPainter painter(ctx);
  EXPECT_EQ(painter.Bit(0, 64), 1);
  EXPECT_EQ(painter.Bit(0, 0), 0);
  CHINFO bus;
  std::memset(static_cast<void*>(&bus), 0, sizeof(bus));
  const qint32 channels[2] = {0, 64};
  bus.SetChannels(channels, 2);
  const std::vector<uchar> mask = painter.ChannelMask(bus);
  EXPECT_EQ(mask[0], 1);
  EXPECT_EQ(mask[8], 1);
  EXPECT_EQ(painter.BusValue(0, bus), 2u);
  bus.FreeChannels();
}

}  // namespace
