#include "core/lists/zQListFileExt.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QtEndian>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

namespace {

// A row with a number and a variable-length text, paged out as
// length + number + text.
struct Row {
  qint64 value = 0;
  QByteArray text;

  int WriteImage(QByteArray& out) const {
    const int n = 8 + text.size();
    char head[12];
    qToLittleEndian(quint32(n), head);
    qToLittleEndian(value, head + 4);
    out.append(head, 12).append(text);
    return n + 4;
  }
  int ReadImage(const char* p, qint64 available) {
    if (available < 12) return -1;
    const quint32 n = qFromLittleEndian<quint32>(p);
    if (n < 8 || qint64(n) + 4 > available) return -1;
    value = qFromLittleEndian<qint64>(p + 4);
    text = QByteArray(p + 12, int(n) - 8);
    return int(n) + 4;
  }
  bool operator==(const Row& o) const { return value == o.value && text == o.text; }
};

Row MakeRow(qint64 i) { return Row{i, QByteArray::number(i * 7)}; }

void Fill(zQListFileExt<Row>& list, qint64 from, qint64 n) {
  for (qint64 i = from; i < from + n; ++i) list.append(MakeRow(i));
}

// Runs f on a thread of its own and waits for it: a second reader.
template <typename F>
void OnOtherThread(F f) {
  std::thread t(f);
  t.join();
}

TEST(zQListFileExt, PagesGoToTheFileInOrder) {
  TempDir dir;
  zQListFileExt<Row> list(dir.file("rows.XXXXXX"));
  Fill(list, 0, 2048);
  EXPECT_EQ(list.pagesWritten(), 0);
  EXPECT_EQ(QFileInfo(list.fileName()).size(), 0);
  list.append(MakeRow(2048));  // row 2048 writes page 0
  EXPECT_EQ(list.pagesWritten(), 1);
  const qint64 page0 = QFileInfo(list.fileName()).size();
  EXPECT_GT(page0, 2048 * 12);
  Fill(list, 2049, 2047);
  list.append(MakeRow(4096));  // row 4096 writes page 1 after it
  EXPECT_EQ(list.pagesWritten(), 2);
  EXPECT_GT(QFileInfo(list.fileName()).size(), page0);

  ASSERT_EQ(list.size(), 4097);
  for (qint64 i : {qint64(0), qint64(1), qint64(2047), qint64(2048), qint64(4095), qint64(4096)})
    EXPECT_EQ(*list.at(i), MakeRow(i)) << i;
  EXPECT_EQ(list.constAt(3000), MakeRow(3000));
}

TEST(zQListFileExt, ReaderSeesRowsAppendedSinceItsLastRead) {
  zQListFileExt<Row> list;
  Fill(list, 0, 10);
  Row* first = nullptr;
  OnOtherThread([&] { first = list.at(9); });
  EXPECT_EQ(first->value, 9);
  Fill(list, 10, 5);
  OnOtherThread([&] {
    // std::thread ids may be reused, so check by content, not by slot.
    EXPECT_EQ(*list.at(14), MakeRow(14));
    EXPECT_EQ(*list.at(3), MakeRow(3));
  });
  EXPECT_EQ(*list.at(14), MakeRow(14));
}

TEST(zQListFileExt, ClearNeverFreesRowsAnotherThreadHolds) {
  zQListFileExt<Row> list;
  Fill(list, 0, 5000);
  const Row* held = nullptr;
  std::atomic<int> step{0};
  std::thread reader([&] {
    held = list.at(100);
    step = 1;
    while (step != 2) std::this_thread::yield();
    EXPECT_EQ(held->value, 100);  // after two Clears and new rows
    EXPECT_EQ(*list.at(2500), MakeRow(1002500));
    list.ReleasePage();
  });
  while (step != 1) std::this_thread::yield();
  list.Clear();  // the reader's buffer is parked, not freed
  EXPECT_EQ(list.size(), 0);
  Fill(list, 0, 100);
  list.Clear();
  Fill(list, 1000000, 3000);
  step = 2;
  reader.join();
}

TEST(zQListFileExt, ReleasePageThenReadClaimsASlotAgain) {
  zQListFileExt<Row> list;
  Fill(list, 0, 5000);
  EXPECT_EQ(*list.at(10), MakeRow(10));
  list.ReleasePage();
  EXPECT_EQ(*list.at(4000), MakeRow(4000));
  EXPECT_EQ(*list.at(10), MakeRow(10));
}

TEST(zQListFileExt, DirtyPageIsReloadedByEveryReader) {
  zQListFileExt<Row> list;
  Fill(list, 0, 4100);
  Row* mine = list.at(5);
  mine->value = -1;  // a reader's own copy; the page on disk is unchanged
  EXPECT_EQ(list.at(6)->value, 6);
  EXPECT_EQ(list.at(5)->value, -1);  // same page, not reloaded
  list.MarkPageDirty(0);
  EXPECT_EQ(list.at(5)->value, 5);
  OnOtherThread([&] {
    Row* theirs = list.at(5);
    theirs->value = -2;
  });
  list.MarkPageDirty(0);
  OnOtherThread([&] { EXPECT_EQ(list.at(5)->value, 5); });
}

TEST(zQListFileExt, MoreThanEightReadersEachGetTheirOwnPage) {
  zQListFileExt<Row> list;
  Fill(list, 0, 3 * 2048);
  std::vector<std::thread> readers;
  std::vector<qint64> seen(12, -1);
  std::vector<const Row*> rows(12);
  std::atomic<int> ready{0};
  for (int t = 0; t < 12; ++t) {
    readers.emplace_back([&, t] {
      rows[size_t(t)] = list.at(qint64(t % 3) * 2048 + t);
      ++ready;
      while (ready < 12) std::this_thread::yield();  // all slots held at once
      seen[size_t(t)] = rows[size_t(t)]->value;
    });
  }
  for (auto& r : readers) r.join();
  for (int t = 0; t < 12; ++t) EXPECT_EQ(seen[size_t(t)], (t % 3) * 2048 + t);
}

TEST(zQListFileExt, AppendNAndSearches) {
  zQListFileExt<Row> list;
  EXPECT_EQ(list.indexOf(MakeRow(1)), -1);
  std::vector<Row> rows;
  for (int i = 0; i < 5000; ++i) rows.push_back(MakeRow(i % 2500));
  list.appendN(rows.data(), 3000);
  list.appendN(rows.data() + 3000, 2000);
  ASSERT_EQ(list.size(), 5000);
  EXPECT_EQ(list.indexOf(MakeRow(2400)), 2400);
  EXPECT_EQ(list.indexOf(MakeRow(2400), 2401), 4900);
  EXPECT_EQ(list.lastIndexOf(MakeRow(10)), 2510);
  EXPECT_EQ(list.lastIndexOf(MakeRow(10), 2509), 10);
  list.SetSearchEnd(4000);
  EXPECT_EQ(list.indexOf(MakeRow(2400), 2401), -1);
}

TEST(zQListFileExt, PageTheDiskRefusesStaysInMemory) {
  // Writes to a full disk fail; the rows of that page must not be lost.
  zQListFileExt<Row> list;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const sighandler_t oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  Fill(list, 0, 2 * 2048 + 1);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(list.hadFileError());
  for (qint64 i : {qint64(0), qint64(2047), qint64(2048), qint64(4096)})
    EXPECT_EQ(*list.at(i), MakeRow(i)) << i;
}

}  // namespace
