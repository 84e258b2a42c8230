#include "core/lists/zQListMapFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>
#include <vector>

namespace {

TEST(zQListMapFile, EmptyListMapsWithSizeZero) {
  TempDir dir;
  zQListMapFile<quint64> list(dir.file("empty.tmp"));
  EXPECT_TRUE(list.Map(1));
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(QFileInfo(dir.file("empty.tmp")).size(), 1);  // the trailing zero byte
}

TEST(zQListMapFile, MapsEveryElementWritten) {
  TempDir dir;
  zQListMapFile<quint64> list(dir.file("values.tmp"));
  std::vector<quint64> values;
  for (quint64 i = 0; i < 50000; ++i) values.push_back(i * 0x10001);
  list.append(values[0]);
  list.appendN(values.data() + 1, int(values.size() - 1));
  ASSERT_TRUE(list.Map(1));
  ASSERT_EQ(list.size(), 50000);
  for (qint64 i = 0; i < list.size(); i += 331) ASSERT_EQ(*list.at(i), values[size_t(i)]);
  EXPECT_EQ(list.constAt(49999), values.back());
  EXPECT_EQ(list.indexOf(values[777]), 777);
  EXPECT_TRUE(list.Map(1));  // already mapped
}

TEST(zQListMapFile, DivisorPresentsAPartOfTheList) {
  TempDir dir;
  zQListMapFile<uchar> list(dir.file("bytes.tmp"));
  for (int i = 0; i < 1000; ++i) list.append(uchar(i));
  struct Case {
    int divisor;
    qint64 size;
  } cases[] = {{2, 500}, {4, 250}, {0, 1000}, {1, 1000}};
  for (const Case& c : cases) {
    ASSERT_TRUE(list.Map(c.divisor)) << c.divisor;
    EXPECT_EQ(list.size(), c.size) << c.divisor;
    EXPECT_EQ(*list.at(c.size - 1), uchar(c.size - 1));
  }
}

TEST(zQListMapFile, AppendsAfterMappingAreKept) {
  TempDir dir;
  zQListMapFile<quint64> list(dir.file("grow.tmp"));
  for (quint64 i = 0; i < 10; ++i) list.append(i);
  ASSERT_TRUE(list.Map(1));
  for (quint64 i = 10; i < 100000; ++i) list.append(i);
  ASSERT_TRUE(list.Map(1));
  ASSERT_EQ(list.size(), 100000);
  for (qint64 i = 0; i < list.size(); i += 999) ASSERT_EQ(*list.at(i), quint64(i));
}

TEST(zQListMapFile, ClearDeletesTheFileAndStartsOver) {
  TempDir dir;
  const QString path = dir.file("list.tmp");
  {
    zQListMapFile<quint64> list(path);
    for (quint64 i = 0; i < 20000; ++i) list.append(i);
    ASSERT_TRUE(list.Map(1));
    list.Clear();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(list.size(), 0);
    list.append(42);
    ASSERT_TRUE(list.Map(1));
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(*list.at(0), 42u);
  }
  EXPECT_FALSE(QFileInfo::exists(path));  // the destructor removes it
}

TEST(zQListMapFile, FileThatCannotBeWrittenIsNeverMapped) {
  // A file under a folder that does not exist: every write fails, and a
  // map of the short file would fault, so Map must refuse.
  zQListMapFile<quint64> list(QStringLiteral("/nonexistent-folder/list.tmp"));
  for (quint64 i = 0; i < 20000; ++i) list.append(i);
  EXPECT_FALSE(list.Map(1));
  EXPECT_FALSE(list.isMapped());
}

TEST(zQListMapFile, WriteRefusedPartWayIsReportedByMap) {
  // A file-size limit makes the kernel refuse writes part-way, as a full
  // disk does; the list must not map the short file.
  TempDir dir;
  zQListMapFile<quint64> list(dir.file("limited.tmp"));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const sighandler_t oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = 0x18000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  for (quint64 i = 0; i < 100000; ++i) list.append(i);
  const bool mapped = list.Map(1);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(mapped);
}

}  // namespace
