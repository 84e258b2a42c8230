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
