#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <thread>
#include <vector>

#include "core/tests/ConfiguredFolder.h"
#include "core/EnvSettingTable.h"
#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"

namespace {

// Each test gets its own document folder; the process-wide cache is rebuilt
// from it.
class EnvSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadEnvSettingCache(); }
  void TearDown() override {
    QFile::remove(EnvSettingsFilePath());
    LoadEnvSettingCache();
  }
  void store(const QByteArray& entries) {
    QDir().mkpath(folder.settings());
    QFile f(folder.settings() + "/EnvSettings.zqr");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(entries);
    f.close();
    LoadEnvSettingCache();
  }
  ConfiguredFolder folder;
};

TEST_F(EnvSettingsTest, EmptyFileGivesEveryDefault) {
  const int defaults[EnvSettingCount] = {45, 0, 0, 1, 0, 0, 0, 1, -1, 1, 1, 1, 0, 0,
                                         0,  1, 1, 1, 1, 6, 0, 1, 1,  3, 2, 1, 1};
  for (int i = 0; i < EnvSettingCount; ++i) {
    SCOPED_TRACE(EnvSettingTable[i].key);
    if (i == EnvWorkingDirectory) {
      EXPECT_EQ(GetEnvSetting(i).toString(), folder.settings() + "/");
      continue;
    }
    EXPECT_EQ(GetEnvSetting(i).type(), QVariant::Int);
    EXPECT_EQ(GetEnvSetting(i).toInt(), defaults[i]);
  }
  EXPECT_EQ(DefaultWorkingDirectory(), folder.settings() + "/");
}

TEST_F(EnvSettingsTest, StoredValuesAreLimitedToTheirRanges) {
  const struct {
    int index;
    const char* stored;
    int expected;
  } cases[] = {
      {0, "700", 500}, {0, "3", 10},  {0, "120", 120}, {8, "-5", -1}, {8, "20000000", 10000000},
      {24, "9", 6},    {24, "-1", 0}, {6, "9", 9},     {2, "-4", -4}, {19, "2", 4},
      {23, "11", 10},  {4, "abc", 0}, {4, " 1", 1},    {12, "7", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 = %2").arg(EnvSettingTable[c.index].key, c.stored).toStdString());
    store(ProgramFolder::entry(EnvSettingTable[c.index].key, c.stored));
    EXPECT_EQ(GetEnvSetting(c.index).toInt(), c.expected);
  }
}

TEST_F(EnvSettingsTest, WorkingDirectoryFallsBackWhenMissingOrEmpty) {
  const QString data = folder.file("data");
  QDir().mkpath(data);
  store(ProgramFolder::entry("Working Directory", data.toUtf8()));
  EXPECT_EQ(GetEnvSetting(EnvWorkingDirectory).toString(), data);
  EXPECT_EQ(GetWorkingDirectory(), data + "/");

  store(ProgramFolder::entry("Working Directory", folder.file("gone").toUtf8()));
  EXPECT_EQ(GetEnvSetting(EnvWorkingDirectory).toString(), DefaultWorkingDirectory());
  store(ProgramFolder::entry("Working Directory", ""));
  EXPECT_EQ(GetEnvSetting(EnvWorkingDirectory).toString(), DefaultWorkingDirectory());
}

TEST_F(EnvSettingsTest, BadIndexesGiveFalseAndWriteNothing) {
  for (int index : {27, -1, 1000}) {
    SCOPED_TRACE(index);
    const QVariant value = GetEnvSetting(index);
    EXPECT_EQ(value.type(), QVariant::Bool);
    EXPECT_FALSE(value.toBool());
    EXPECT_FALSE(WriteEnvSetting(index, 1));
  }
  QFile f(EnvSettingsFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray());
}

TEST_F(EnvSettingsTest, WriteChangesTheNextLookupAndTheFile) {
  EXPECT_EQ(GetEnvSetting(12).toInt(), 0);
  EXPECT_TRUE(WriteEnvSetting(12, 1));
  EXPECT_EQ(GetEnvSetting(12).toInt(), 1);
  cEnvFile file;
  ASSERT_EQ(file.Open(EnvSettingsFilePath()), 0);
  int stored = -9;
  EXPECT_EQ(file.ReadInt("Show Value Information In Waveform Display", stored, 0), 0);
  EXPECT_EQ(stored, 1);
  // Edits by other means show only after a rebuild.
  file.WriteInt("Show Value Information In Waveform Display", 0);
  EXPECT_EQ(GetEnvSetting(12).toInt(), 1);
  LoadEnvSettingCache();
  EXPECT_EQ(GetEnvSetting(12).toInt(), 0);
}

TEST_F(EnvSettingsTest, TemporaryFileNamesAreUniqueAndConsecutive) {
  const QString first = MakeWorkTempFileName();
  const QString second = MakeWorkTempFileName();
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QString temp = GetWorkTempDirectory();
  EXPECT_EQ(temp, folder.settings() + "/Temp/" + pid + "/");
  EXPECT_TRUE(QFileInfo(temp).isDir());
  ASSERT_TRUE(first.startsWith(temp + "Zq" + pid));
  ASSERT_TRUE(second.startsWith(temp + "Zq" + pid));
  const qint64 a = first.mid(temp.size() + 2 + pid.size()).chopped(4).toLongLong();
  const qint64 b = second.mid(temp.size() + 2 + pid.size()).chopped(4).toLongLong();
  EXPECT_EQ(b, a + 1);
  EXPECT_FALSE(QFileInfo::exists(first));

  // Worker threads get distinct names too.
  std::vector<QStringList> perThread(8);
  std::vector<std::thread> threads;
  for (QStringList& names : perThread)
    threads.emplace_back([&names] {
      for (int i = 0; i < 50; ++i) names.append(MakeWorkTempFileName());
    });
  for (std::thread& t : threads) t.join();
  QSet<QString> unique;
  for (const QStringList& names : perThread) unique.unite(QSet<QString>(names.begin(), names.end()));
  EXPECT_EQ(unique.size(), 8 * 50);
}

}  // namespace
