#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/tests/ConfiguredFolder.h"
#include "core/EnvSettings.h"
#include "app/JsonConfigTypeTable.h"
#include "app/StaleTempFiles.h"
#include "app/StartupFileChoice.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "app/myStyle.h"

namespace {

void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class StartupFileChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadEnvSettingCache(); }
  void TearDown() override {
    QFile::remove(EnvSettingsFilePath());
    LoadEnvSettingCache();
  }
  // Option 4 (reopen the last run) and a LastEnvironment.zqr listing pages.
  void lastRun(bool reopen, int count, const QString& firstPage) {
    WriteEnvSetting(4, reopen ? 1 : 0);
    cEnvFile last;
    ASSERT_EQ(last.Open(GetWorkingDirectory() + "LastEnvironment.zqr"), 0);
    last.WriteInt("ENV_PAGE_COUNT", count);
    last.WriteString("ENV_PAGE_0", firstPage);
  }
  ConfiguredFolder folder;
};

TEST_F(StartupFileChoiceTest, LastRunIsReopenedOnlyWhenAskedAndItsFileExists) {
  const QString page = folder.file("capture.KWF");
  touch(page);
  const struct {
    const char* name;
    bool reopen;
    int count;
    QString first;
    QString expected;
  } cases[] = {
      {"reopen with an existing page", true, 1, page, page},
      {"option off", false, 1, page, QString()},
      {"no pages listed", true, 0, page, QString()},
      {"page file deleted", true, 1, folder.file("gone.KWF"), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lastRun(c.reopen, c.count, c.first);
    const StartupFileChoice choice = StartupFileChoice::Decide({});
    EXPECT_EQ(choice.file, c.expected);
    EXPECT_EQ(choice.restorePending, !c.expected.isEmpty());
  }
}

TEST_F(StartupFileChoiceTest, CommandLineFileWinsAndOnlyTheFirstCounts) {
  lastRun(true, 1, folder.file("capture.KWF"));
  const StartupFileChoice choice = StartupFileChoice::Decide({"missing-a.KWF", "b.KWF"});
  EXPECT_EQ(choice.file, "missing-a.KWF");  // not checked here; the window reports it
  EXPECT_FALSE(choice.restorePending);
}

TEST(StaleTempFilesTest, RemovesLeftoversButSparesOpenFilesAndOtherNames) {
  TempDir tmp;
  const QByteArray saved = qgetenv("TMPDIR");
  qputenv("TMPDIR", tmp.path().toUtf8());
  touch(tmp.file("Telvo Sylvanter.AbC123"));
  touch(tmp.file("Telvo Logic Analyzer.x"));
  touch(tmp.file("Telvo Sylvanterx"));
  touch(tmp.file("other.tmp"));
  QFile held(tmp.file("Telvo Sylvanter.live"));  // another instance still uses it
  ASSERT_TRUE(held.open(QIODevice::WriteOnly));

  EXPECT_TRUE(RemoveStaleTempFiles());
  EXPECT_FALSE(QFileInfo::exists(tmp.file("Telvo Sylvanter.AbC123")));
  EXPECT_FALSE(QFileInfo::exists(tmp.file("Telvo Logic Analyzer.x")));
  EXPECT_TRUE(QFileInfo::exists(tmp.file("Telvo Sylvanterx")));
  EXPECT_TRUE(QFileInfo::exists(tmp.file("other.tmp")));
  EXPECT_TRUE(QFileInfo::exists(tmp.file("Telvo Sylvanter.live")));
  held.close();
  EXPECT_TRUE(RemoveStaleTempFiles());
  EXPECT_FALSE(QFileInfo::exists(tmp.file("Telvo Sylvanter.live")));
  qputenv("TMPDIR", saved);
}

TEST(JsonConfigTypeTest, NamesAndIdsMapToTheFirstMatch) {
  JsonConfigTypeSet set{JsonConfigTypeTable, JsonConfigTypeCount};
  EXPECT_EQ(set.IdOfName("PX Trigger"), 3);
  EXPECT_EQ(set.IdOfName("Electrical Validation"), 1);
  EXPECT_EQ(set.IdOfName("Nothing"), -1);
  EXPECT_EQ(set.NameOfId(3), "Trigger");
  EXPECT_EQ(set.NameOfId(4), "Analog Measurement");
  EXPECT_EQ(set.NameOfId(9), "Unknown");
}

TEST(MyStyleTest, ComboBoxesOpenAsPlainLists) {
  myStyle style;
  QComboBox combo;
  EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup, nullptr, &combo), 0);
  EXPECT_EQ(style.baseStyle()->objectName().toLower(), "fusion");
  EXPECT_EQ(style.styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons),
            style.baseStyle()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons));
}

}  // namespace
