#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "core/tests/ConfiguredFolder.h"
#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"

namespace {

void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// The clean-up at start must never reach the files of another instance that
// still runs, while the leftovers of ended instances go.
TEST(WorkDirectoriesTest, StartupCleanUpSparesLiveInstances) {
  ConfiguredFolder folder;
  LoadEnvSettingCache();
  QProcess other;  // stands for a second running instance
  other.start("sleep", {"30"});
  ASSERT_TRUE(other.waitForStarted());
  QProcess ended;
  ended.start("true", QStringList());
  ASSERT_TRUE(ended.waitForFinished());

  const QString temp = GetWorkingDirectory() + "Temp/";
  const QString own = GetWorkTempDirectory();
  touch(own + "mine.tmp");
  touch(own + "nested/deep.tmp");
  touch(temp + QString::number(other.processId()) + "/live.tmp");
  touch(temp + QString::number(ended.processId()) + "/dead.tmp");
  touch(temp + "loose.tmp");
  touch(temp + "stray/old.tmp");

  EXPECT_TRUE(CleanWorkTempDirectory());
  EXPECT_TRUE(QFileInfo(own).isDir());
  EXPECT_TRUE(QDir(own).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  EXPECT_TRUE(QFileInfo::exists(temp + QString::number(other.processId()) + "/live.tmp"));
  EXPECT_FALSE(QFileInfo::exists(temp + QString::number(ended.processId())));
  EXPECT_FALSE(QFileInfo::exists(temp + "loose.tmp"));
  EXPECT_FALSE(QFileInfo::exists(temp + "stray"));

  other.kill();
  other.waitForFinished();
  EXPECT_TRUE(CleanWorkTempDirectory());
  EXPECT_FALSE(QFileInfo::exists(temp + QString::number(other.processId())));
  QFile::remove(folder.settings() + "/EnvSettings.zqr");
  LoadEnvSettingCache();
}

}  // namespace

namespace {

// When the working directory moves, the old Temp folder is emptied of what
// no running instance needs; a second live instance keeps its files, and so
// does this instance for a file it still holds open.
TEST(WorkDirectoriesTest, PreviousTempFolderKeepsWhatLiveInstancesUse) {
  TempDir old;
  const QString temp = old.path() + "/Temp/";
  QProcess other;
  other.start("sleep", {"30"});
  ASSERT_TRUE(other.waitForStarted());
  QProcess ended;
  ended.start("true", QStringList());
  ASSERT_TRUE(ended.waitForFinished());
  const QString own = temp + QString::number(QCoreApplication::applicationPid()) + "/";
  touch(temp + QString::number(other.processId()) + "/live.tmp");
  touch(temp + QString::number(ended.processId()) + "/dead.tmp");
  touch(temp + "loose.tmp");
  touch(temp + "plugins/copy.so");
  touch(own + "closed.tmp");
  touch(own + "sub/closed.tmp");
  touch(own + "held.tmp");
  QFile held(own + "held.tmp");
  ASSERT_TRUE(held.open(QIODevice::ReadWrite));

  EXPECT_TRUE(ClearPreviousWorkTempDirectory(old.path()));

  EXPECT_TRUE(QFile::exists(temp + QString::number(other.processId()) + "/live.tmp"));
  EXPECT_FALSE(QFileInfo::exists(temp + QString::number(ended.processId())));
  EXPECT_FALSE(QFile::exists(temp + "loose.tmp"));
  EXPECT_FALSE(QFileInfo::exists(temp + "plugins"));
  EXPECT_FALSE(QFile::exists(own + "closed.tmp"));
  EXPECT_FALSE(QFileInfo::exists(own + "sub"));
  EXPECT_TRUE(QFile::exists(own + "held.tmp"));
  EXPECT_TRUE(QFileInfo(temp).isDir());
  other.kill();
  other.waitForFinished();

  EXPECT_TRUE(ClearPreviousWorkTempDirectory(old.path() + "/missing"));
  EXPECT_TRUE(ClearPreviousWorkTempDirectory(QString()));
}

}  // namespace
