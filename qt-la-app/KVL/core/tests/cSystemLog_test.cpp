#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "TempDir.h"
#include "core/logging/cSystemLog.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(cSystemLogTest, LinesCarryTimeStampAndEndInCrLf) {
  TempDir dir;
  const QString path = dir.file("start.log");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left by the previous run\r\n");
  }
  cSystemLog log(path);
  EXPECT_EQ(readAll(path), QByteArray());  // emptied before the first line
  log.Write(1, "Application started", 10);
  log.Write(3, "value %1 stays \xC3\xA4", 20);
  const QList<QByteArray> lines = readAll(path).split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[2], QByteArray());
  const QRegularExpression form(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] (.*)\r$)");
  const auto first = form.match(QString::fromUtf8(lines[0]));
  const auto second = form.match(QString::fromUtf8(lines[1]));
  ASSERT_TRUE(first.hasMatch()) << lines[0].constData();
  ASSERT_TRUE(second.hasMatch()) << lines[1].constData();
  EXPECT_EQ(first.captured(1), "Application started");
  EXPECT_EQ(second.captured(1), QString::fromUtf8("value %1 stays \xC3\xA4"));
}

TEST(cSystemLogTest, EmptyPathWritesNothing) {
  cSystemLog log{QString()};
  EXPECT_FALSE(log.enabled());
  log.Write(1, "nothing", 1);
}

TEST(cSystemLogTest, MissingFileIsCreatedByTheFirstLineNotBefore) {
  TempDir dir;
  const QString path = dir.file("new.log");
  cSystemLog log(path);
  EXPECT_FALSE(QFileInfo::exists(path));
  log.Write(1, "first", 1);
  EXPECT_TRUE(readAll(path).endsWith("] first\r\n"));
}

TEST(cSystemLogTest, WritesThroughTheInstanceOnlyWhileItIsSet) {
  TempDir dir;
  const QString path = dir.file("instance.log");
  cSystemLog log(path);
  SystemLogInstance = &log;
  WriteSystemLog(1, "kept", 1);
  SystemLogInstance = nullptr;
  WriteSystemLog(1, "dropped", 2);
  const QByteArray text = readAll(path);
  EXPECT_TRUE(text.contains("kept"));
  EXPECT_FALSE(text.contains("dropped"));
}

}  // namespace
