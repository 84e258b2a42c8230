#include "core/lists/cTempFileBuffer.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>

namespace {

QByteArray Pattern(int n) {
  QByteArray bytes(n, '\0');
  for (int i = 0; i < n; ++i) bytes[i] = char(i * 7 + 3);
  return bytes;
}

TEST(cTempFileBuffer, SpillsWholeChunksAndKeepsTheRestStaged) {
  TempDir dir;
  cTempFileBuffer buffer(4096, dir.file("b.tmp"));
  EXPECT_TRUE(QFileInfo(dir.file("b.tmp")).isFile());  // created empty at once
  EXPECT_EQ(buffer.Capacity(), 8192);
  const QByteArray data = Pattern(10000);
  EXPECT_TRUE(buffer.Append(data.constData(), data.size()));
  EXPECT_EQ(QFileInfo(dir.file("b.tmp")).size(), 8192);
  EXPECT_EQ(buffer.Fill(), 1808);
  EXPECT_TRUE(buffer.Append(nullptr, 0));
  const uchar* p = buffer.MapForRead(1);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(buffer.MappedSize(), 10001);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p), 10000), data);
  EXPECT_EQ(p[10000], 0);
}

TEST(cTempFileBuffer, EmptyStreamEndsAsOneZeroByte) {
  TempDir dir;
  cTempFileBuffer buffer(40960, dir.file("e.tmp"));
  EXPECT_TRUE(buffer.Append("x", 0));  // nothing
  EXPECT_TRUE(buffer.Append(nullptr, 0));
  const uchar* p = buffer.MapForRead(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(buffer.MappedSize(), 1);
  EXPECT_EQ(p[0], 0);
}

TEST(cTempFileBuffer, DivisorsStillMapTheWholeFile) {
  TempDir dir;
  cTempFileBuffer buffer(4096, dir.file("d.tmp"));
  const QByteArray data = Pattern(5000);
  buffer.Append(data.constData(), data.size());
  buffer.Append(nullptr, 0);
  for (int divisor : {1, 2, 4}) {
    ASSERT_NE(buffer.MapForRead(divisor), nullptr) << divisor;
    EXPECT_EQ(buffer.MappedSize(), 5001) << divisor;
  }
}

TEST(cTempFileBuffer, AppendAfterMappingStartsANewStreamAndRemoveThenAppendRecreates) {
  TempDir dir;
  const QString path = dir.file("r.tmp");
  cTempFileBuffer buffer(4096, path);
  buffer.Append("first", 5);
  buffer.Append(nullptr, 0);
  ASSERT_NE(buffer.MapForRead(1), nullptr);
  buffer.Append("ab", 2);
  buffer.Append(nullptr, 0);
  ASSERT_NE(buffer.MapForRead(1), nullptr);
  EXPECT_EQ(buffer.MappedSize(), 3);

  buffer.Remove();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(buffer.MappedSize(), 0);
  EXPECT_TRUE(buffer.Append("xyz", 3));
  EXPECT_TRUE(buffer.Append(nullptr, 0));
  EXPECT_TRUE(QFileInfo::exists(path));
  const uchar* p = buffer.MapForRead(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p), 4), QByteArray("xyz", 4));
}

TEST(cTempFileBuffer, MapOtherFileReadsAFinishedFile) {
  TempDir dir;
  QFile other(dir.file("plugin.bin"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("RESULTS");
  other.close();
  cTempFileBuffer buffer(4096, dir.file("own.tmp"));
  const uchar* p = buffer.MapOtherFile(1, dir.file("plugin.bin"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p), int(buffer.MappedSize())), QByteArray("RESULTS"));
  EXPECT_EQ(buffer.MapOtherFile(1, dir.file("missing.bin")), nullptr);
}

TEST(cTempFileBuffer, FailedWriteIsReportedAndTheFileNeverMapped) {
  TempDir dir;
  cTempFileBuffer buffer(65536, dir.file("full.tmp"));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const sighandler_t oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const QByteArray data = Pattern(300000);
  const bool appended = buffer.Append(data.constData(), data.size());
  const bool ended = buffer.Append(nullptr, 0);
  const uchar* mapped = buffer.MapForRead(1);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(appended);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(buffer.Failed());
  EXPECT_FALSE(buffer.ErrorString().isEmpty());
  EXPECT_EQ(mapped, nullptr);
}

TEST(cTempFileBuffer, DestructionDeletesTheFile) {
  TempDir dir;
  const QString path = dir.file("gone.tmp");
  {
    cTempFileBuffer buffer(4096, path);
    buffer.Append("abc", 3);
    buffer.Append(nullptr, 0);
    ASSERT_NE(buffer.MapForRead(1), nullptr);
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
