#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QReadLocker>
#include <QtEndian>

#include <atomic>
#include <thread>
#include <vector>

#include "device/wfm/SWFilterFiles.h"
#include "device/wfm/SWFilterThread.h"
#include "device/wfm/WfmDataStore.h"

namespace {

constexpr quint64 kNs = 1000;

// One record per ns; channel 0 follows levels (one character per ns),
// channel 1 stays high.
void Fill(WfmDataStore& store, const std::string& levels) {
  store.Create();
  store.SetSampleBits(16);
  for (size_t i = 0; i < levels.size(); ++i) {
    const uchar bytes[2] = {uchar((levels[i] == '1' ? 1 : 0) | 2), 0};
    store.AppendSample(quint64(i) * kNs, bytes, 2);
  }
}

std::string Levels(const WfmDataStore& store, int channel) {
  std::string out;
  for (qint64 i = 0; i < store.Count(); ++i) out += store.ReadBit(i, channel) ? '1' : '0';
  return out;
}

bool RunFilter(WfmDataStore& store, double widthPs, std::vector<int> enabled, bool saveRaw,
               bool podB = false) {
  SWFilterThread t;
  t.store = &store;
  t.width = widthPs;
  t.saveRaw = saveRaw;
  t.podBOffset = podB;
  for (int e : enabled) t.enables[e] = 1;
  bool done = false;
  QObject::connect(&t, &SWFilterThread::Done, [&done] { done = true; });
  t.start();
  t.wait();
  EXPECT_EQ(done, !t.Failed()) << t.FailureReason().toStdString();
  return !t.Failed();
}

TEST(SWFilterThread, ShortPulsesGoLongOnesStayAndShortGapsFill) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"3 ns high in a long low", "0000000000111000000000", "0000000000000000000000"},
      {"5 ns high stays", "0000000000111110000000", "0000000000111110000000"},
      {"4 ns low in a long high", "0000000000111111111100001111111111", "0000000000111111111111111111111111"},
      {"two short pulses after a long low", "000000000011011000000001111111",
       "000000000000000000000001111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WfmDataStore store;
    Fill(store, c.in);
    ASSERT_TRUE(RunFilter(store, 5 * kNs, {0}, true));
    EXPECT_EQ(Levels(store, 0), c.out);
    EXPECT_EQ(Levels(store, 1), std::string(c.in.size(), '1')) << "a channel without enable is untouched";
  }
}

TEST(SWFilterThread, BlockFileMatchesItsLayoutAndRemovingTheFilterRestoresTheCapture) {
  WfmDataStore store;
  const std::string in = "0000011000000";
  Fill(store, in);
  ASSERT_TRUE(RunFilter(store, 5 * kNs, {0}, true));
  QFile block(SWFilterFiles::FilteredBlockPath(&store, 0));
  ASSERT_TRUE(block.open(QIODevice::ReadOnly));
  QByteArray expected;
  auto put32 = [&expected](qint32 v) { expected.append(reinterpret_cast<const char*>(&v), 4); };
  auto put64 = [&expected](quint64 v) { expected.append(reinterpret_cast<const char*>(&v), 8); };
  put32(qToLittleEndian(qint32(in.size())));
  for (size_t i = 0; i < in.size(); ++i) put64(qToLittleEndian(quint64(i) * kNs));
  for (size_t i = 0; i < in.size(); ++i) expected.append(char(2)).append(char(0));
  EXPECT_EQ(block.readAll(), expected);
  QFile raw(SWFilterFiles::RawBlockPath(&store, 0));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_EQ(raw.size(), qint64(in.size()) * 2);

  ASSERT_TRUE(RunFilter(store, 5 * kNs, {}, false));
  EXPECT_EQ(Levels(store, 0), in);
}

TEST(SWFilterThread, UnusableFilesLeaveTheCaptureAsItWas) {
  WfmDataStore store;
  const std::string in = "000001100000";
  Fill(store, in);
  // No raw blocks yet: nothing to filter from.
  EXPECT_FALSE(RunFilter(store, 5 * kNs, {0}, false));
  EXPECT_EQ(Levels(store, 0), in);
  EXPECT_EQ(store.Count(), qint64(in.size()));
  // A block file that cannot be created.
  const QString path = SWFilterFiles::FilteredBlockPath(&store, 0);
  QFile::remove(path);
  ASSERT_TRUE(QDir().mkpath(path));
  EXPECT_FALSE(RunFilter(store, 5 * kNs, {0}, true));
  EXPECT_EQ(Levels(store, 0), in);
  QDir(path).removeRecursively();
}

TEST(SWFilterThread, PodBModeFiltersTheDataChannelsThroughEnable32) {
  WfmDataStore store;
  Fill(store, "0000000000111000000000");
  ASSERT_TRUE(RunFilter(store, 5 * kNs, {32}, true, true));
  EXPECT_EQ(Levels(store, 0), std::string(22, '0'));
  WfmDataStore other;
  Fill(other, "0000000000111000000000");
  ASSERT_TRUE(RunFilter(other, 5 * kNs, {0}, true, true));
  EXPECT_EQ(Levels(other, 0), "0000000000111000000000") << "enable 0 is not a data channel in pod-B mode";
}

TEST(SWFilterThread, PagesKeepTheirBlocksApart) {
  WfmDataStore a, b;
  EXPECT_NE(SWFilterFiles::RawBlockPath(&a, 1), SWFilterFiles::RawBlockPath(&b, 1));
  EXPECT_NE(SWFilterFiles::FilteredBlockPath(&a, 0), SWFilterFiles::RawBlockPath(&a, 0));
}

// A reader on another thread, as the waveform area paints, sees either the
// old or the new content, never a half-filled store.
TEST(SWFilterThread, ReadersUnderTheStoreLockSeeWholeStores) {
  WfmDataStore store;
  std::string in;
  for (int i = 0; i < 2000; ++i) in += (i / 7) % 2 ? '1' : '0';
  Fill(store, in);
  const qint64 count = store.Count();
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::thread painter([&] {
    while (!stop) {
      QReadLocker lock(&store.lock);
      if (store.Count() != count) ++torn;
      for (qint64 i = 0; i < store.Count(); i += 97) (void)store.ReadBit(i, 0);
    }
  });
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(RunFilter(store, 3 * kNs, {0}, k == 0));
  stop = true;
  painter.join();
  EXPECT_EQ(torn.load(), 0);
}

}  // namespace
