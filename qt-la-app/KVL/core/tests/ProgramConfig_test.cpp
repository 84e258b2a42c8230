#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/tests/ConfiguredFolder.h"
#include "core/UserNotice.h"
#include "core/ProgramConfig.h"

namespace {

TEST(ProgramConfigTest, FanControlModes) {
  const struct {
    const char* value;
    int mode;
  } cases[] = {
      {"auto", 15}, {"AUTO", 15}, {"70%", 7},  {" 50 %", 5}, {"0", 0}, {"100", 10},
      {"55", 15},   {"110", 15},  {"-10", 15}, {"fast", 15}, {"", 15},
  };
  ConfiguredFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    folder.writeConfig(ProgramFolder::entry("FanCtrl", c.value));
    EXPECT_EQ(GetFanControlMode(), c.mode);
  }
  folder.writeConfig("");
  EXPECT_EQ(GetFanControlMode(), 15);  // key absent
  QFile::remove(folder.file("EnvConfig.zqr"));
  EXPECT_EQ(GetFanControlMode(), 15);  // no configuration at all
}

TEST(ProgramConfigTest, ConfiguredDocumentFolderDropsTrailingSeparators) {
  ConfiguredFolder folder;
  const QString configured = folder.file("my docs");
  folder.writeConfig(ProgramFolder::entry("DocumentFolder", (configured + "//").toUtf8()));
  EXPECT_EQ(GetDocumentFolder(), configured);
  EXPECT_TRUE(QFileInfo(configured).isDir());  // created on demand
  folder.writeConfig(ProgramFolder::entry("DocumentFolder", (configured + "\\").toUtf8()));
  EXPECT_EQ(GetDocumentFolder(), configured);
  EXPECT_EQ(SettingsFilePath("EnvSettings.zqr"), configured + "/Telvo/QRX/EnvSettings.zqr");
}

TEST(ProgramConfigTest, SeparatorsOnlyOrNoConfigUseTheUserDocuments) {
  ConfiguredFolder folder;
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", folder.file("home").toUtf8());
  QDir().mkpath(folder.file("home"));
  folder.writeConfig(ProgramFolder::entry("DocumentFolder", "//"));
  const QString fromSeparators = GetDocumentFolder();
  QFile::remove(folder.file("EnvConfig.zqr"));
  const QString withoutConfig = GetDocumentFolder();
  qputenv("HOME", home);
  EXPECT_EQ(fromSeparators, folder.file("home/Documents"));
  EXPECT_EQ(withoutConfig, folder.file("home/Documents"));
}

// A configured folder that cannot be made (here: below a plain file) warns
// once per run, then falls back to the user's documents in silence.
TEST(ProgramConfigTest, UnreachableConfiguredFolderWarnsOnce) {
  ConfiguredFolder folder;
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", folder.file("home").toUtf8());
  QDir().mkpath(folder.file("home"));
  QFile blocker(folder.file("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  folder.writeConfig(ProgramFolder::entry("DocumentFolder", (folder.file("blocker") + "/docs").toUtf8()));
  ResetDocumentFolderWarning();
  QStringList warnings;
  SetUserNoticeHandler([&warnings](UserNoticeKind kind, const QString& title, const QString&) {
    EXPECT_EQ(kind, UserNoticeKind::Warning);
    warnings << title;
  });
  const QString first = GetDocumentFolder();
  const QString second = GetDocumentFolder();
  SetUserNoticeHandler({});
  qputenv("HOME", home);
  EXPECT_EQ(warnings, QStringList{"Config File Read Failed!"});
  EXPECT_EQ(first, folder.file("home/Documents"));
  EXPECT_EQ(second, first);
}

TEST(ProgramConfigTest, SystemLogFileIsEmptiedAndMissingFolderMeansNoLog) {
  ConfiguredFolder folder;
  const QString log = folder.file("start.log");
  {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old run\r\n");
  }
  folder.writeConfig(ProgramFolder::entry("SystemLogFile", log.toUtf8()));
  EXPECT_EQ(GetSystemLogFile(), log);
  EXPECT_EQ(QFileInfo(log).size(), 0);

  folder.writeConfig(ProgramFolder::entry("SystemLogFile", folder.file("missing/start.log").toUtf8()));
  EXPECT_EQ(GetSystemLogFile(), QString());
  folder.writeConfig(ProgramFolder::entry("SystemLogFile", ""));
  EXPECT_EQ(GetSystemLogFile(), QString());
  folder.writeConfig("");
  EXPECT_EQ(GetSystemLogFile(), QString());
}

TEST(ProgramConfigTest, DirectoryWritableProbe) {
  ConfiguredFolder folder;
  EXPECT_TRUE(IsDirectoryWritable(folder.path() + "/"));
  EXPECT_TRUE(QFileInfo::exists(folder.file("Test.zqr")));
  // Without the trailing separator the probe names a file beside the folder.
  QDir().mkpath(folder.file("sub"));
  EXPECT_TRUE(IsDirectoryWritable(folder.file("sub")));
  EXPECT_TRUE(QFileInfo::exists(folder.file("subTest.zqr")));
  EXPECT_FALSE(IsDirectoryWritable(folder.file("missing/")));
}

}  // namespace
