#include "pa/PAReportRecord.h"
#include "core/lists/zQListFileExt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

PAReportRecord Row(qint64 i) {
  PAReportRecord row;
  row.timeStamp = quint64(i) * 1000;
  row.flags = quint8(i & 0x0F);
  row.cells[0] = QVariant(qint32(i));
  if (i % 3 == 0) row.cells[1] = QVariant(QByteArray::number(i, 16));
  if (i % 5 == 0) row.cells[7] = QVariant(QStringLiteral("row %1").arg(i));
  return row;
}

// A row is what was appended at its index: time stamp, number and text agree.
bool Consistent(const PAReportRecord& row, qint64 i) {
  return row.timeStamp == quint64(i) * 1000 && row.cells[0].toLongLong() == i &&
         (i % 3 != 0 || row.cells[1].toByteArray() == QByteArray::number(i, 16)) &&
         (i % 5 != 0 || row.cells[7].toString() == QStringLiteral("row %1").arg(i));
}

TEST(PAReportList, RowsReadBackEqualAfterPagingOut) {
  zQListFileExt<PAReportRecord> list;
  for (qint64 i = 0; i < 5000; ++i) list.append(Row(i));
  EXPECT_EQ(list.pagesWritten(), 2);
  for (qint64 i : {qint64(0), qint64(2047), qint64(2048), qint64(4095), qint64(4999)})
    EXPECT_EQ(*list.at(i), Row(i)) << i;
  EXPECT_FALSE(list.hadFileError());

  PAReportRecord pattern;
  pattern.flags = 8;  // column 8 = cell 7
  pattern.cells[7] = QStringLiteral("ROW 4995");
  EXPECT_EQ(list.indexOf(pattern), 4995);
  EXPECT_EQ(list.lastIndexOf(pattern, 4000), -1);
}

// One writer appends while eight readers read: rows on the page being
// filled, rows just paged out, random old rows, searches, and a reader
// that gives its slot back from time to time. Run under ThreadSanitizer.
TEST(PAReportList, OneWriterEightReaders) {
  constexpr qint64 kRows = 40000;
  zQListFileExt<PAReportRecord> list;
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::atomic<qint64> reads{0};

  std::thread writer([&] {
    std::vector<PAReportRecord> batch;
    for (qint64 i = 0; i < kRows;) {
      if (i % 7 == 0 && i + 100 <= kRows) {
        batch.clear();
        for (qint64 k = 0; k < 100; ++k) batch.push_back(Row(i + k));
        list.appendN(batch.data(), 100);
        i += 100;
      } else {
        list.append(Row(i++));
      }
    }
    done = true;
  });

  std::vector<std::thread> readers;
  for (int r = 0; r < 8; ++r) {
    readers.emplace_back([&, r] {
      std::mt19937_64 random(quint64(r) * 7919);
      qint64 rounds = 0;
      while (!done || rounds < 50) {
        const qint64 n = list.size();
        if (n == 0) continue;
        qint64 i;
        switch (r % 4) {
          case 0:
            i = n - 1;
            break;  // the newest row
          case 1:
            i = qint64(random() % quint64(n));
            break;  // anywhere
          case 2:
            i = std::max<qint64>(0, n - 1 - qint64(random() % 3000));
            break;  // near the end
          default:
            i = (rounds * 2048 + r) % n;
            break;  // page after page
        }
        const PAReportRecord* row = list.at(i);
        if (!Consistent(*row, i)) ++bad;
        if (!Consistent(list.constAt(i), i)) ++bad;
        if (r == 3 && rounds % 50 == 0) list.ReleasePage();
        if (r == 5 && rounds % 200 == 0) {
          PAReportRecord pattern;
          pattern.flags = 1;
          pattern.cells[0] = QString::number(n / 2);
          const qint64 found = list.indexOf(pattern, n / 2);
          if (found != n / 2) ++bad;
        }
        ++rounds;
        ++reads;
      }
      list.ReleasePage();
    });
  }
  writer.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(list.size(), kRows);
  EXPECT_GT(reads.load(), 8 * 50);
  for (qint64 i = 0; i < kRows; i += 1999) ASSERT_TRUE(Consistent(*list.at(i), i)) << i;
}

// Clear by the writer while readers hold row pointers: a pointer stays
// readable until its own thread reads again, however many Clears pass.
TEST(PAReportList, ClearWhileReadersRead) {
  zQListFileExt<PAReportRecord> list;
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        const qint64 n = list.size();
        if (n == 0) continue;
        const PAReportRecord* row = list.at(n - 1);
        // After a Clear the index may name a newer row or none; a pointer
        // must still point at a whole row of some generation.
        if (row->cells[0].isValid() && row->timeStamp != quint64(row->cells[0].toLongLong()) * 1000) ++bad;
      }
      list.ReleasePage();
    });
  }
  for (int round = 0; round < 20; ++round) {
    for (qint64 i = 0; i < 3000; ++i) list.append(Row(i));
    list.Clear();
  }
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
