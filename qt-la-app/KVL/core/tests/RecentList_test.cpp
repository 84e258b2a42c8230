#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ProgramFolder.h"
#include "core/ProgramConfig.h"
#include "core/RecentList.h"
#include "core/UserNotice.h"

namespace {

class RecentListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    oldConfigFolder_ = ProgramConfigFolder();
    SetProgramConfigFolder(program_.path());
    path_ = program_.settings() + "/RecentFile.zqr";
  }
  void TearDown() override { SetProgramConfigFolder(oldConfigFolder_); }

  QByteArray Contents() const {
    QFile f(path_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void Replace(const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(program_.settings()));
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  ProgramFolder program_;
  QString oldConfigFolder_;
  QString path_;
};

QStringList Names(int from, int count) {
  QStringList names;
  for (int i = from; i < from + count; ++i) names << QString("/out/f%1.vcd").arg(i);
  return names;
}

TEST_F(RecentListFile, CategoryIsStoredByteExactMostRecentFirst) {
  EXPECT_EQ(RecentListFilePath(), path_);
  ASSERT_TRUE(AddRecentListItem("VCD_FILE", "/out/a.vcd"));
  ASSERT_TRUE(AddRecentListItem("VCD_FILE", "/out/b.vcd"));
  EXPECT_EQ(Contents(),
            "[VCD_FILECount]\r\n2;\r\n"
            "[VCD_FILE#1]\r\n/out/b.vcd;\r\n"
            "[VCD_FILE#2]\r\n/out/a.vcd;\r\n");
  QStringList list;
  ASSERT_TRUE(ReadRecentList("VCD_FILE", list));
  EXPECT_EQ(list, (QStringList{"/out/b.vcd", "/out/a.vcd"}));
}

TEST_F(RecentListFile, AddingMovesTheEntryFirstAndKeepsTwenty) {
  for (const QString& name : Names(0, 20)) ASSERT_TRUE(AddRecentListItem("BIN_FILE", name));
  QStringList list;
  ASSERT_TRUE(ReadRecentList("BIN_FILE", list));
  ASSERT_EQ(list.size(), 20);
  EXPECT_EQ(list.first(), "/out/f19.vcd");
  EXPECT_EQ(list.last(), "/out/f0.vcd");

  // The 21st drops the oldest.
  ASSERT_TRUE(AddRecentListItem("BIN_FILE", "/out/new.vcd"));
  ReadRecentList("BIN_FILE", list);
  ASSERT_EQ(list.size(), 20);
  EXPECT_EQ(list.first(), "/out/new.vcd");
  EXPECT_FALSE(list.contains("/out/f0.vcd"));
  EXPECT_EQ(list.last(), "/out/f1.vcd");

  // A path already listed moves to the front; one differing in letter case
  // is another file on this system.
  ASSERT_TRUE(AddRecentListItem("BIN_FILE", "/out/f10.vcd"));
  ASSERT_TRUE(AddRecentListItem("BIN_FILE", "/OUT/F11.vcd"));
  ReadRecentList("BIN_FILE", list);
  EXPECT_EQ(list.mid(0, 2), (QStringList{"/OUT/F11.vcd", "/out/f10.vcd"}));
  EXPECT_EQ(list.count("/out/f10.vcd"), 1);
  EXPECT_TRUE(list.contains("/out/f11.vcd"));
}

TEST_F(RecentListFile, ProtocolNamesIgnoreLetterCase) {
  ASSERT_TRUE(WriteRecentList("ProtocolDecode", {"I2C", "SPI", "UART"}));
  ASSERT_TRUE(AddRecentListItem("ProtocolDecode", "spi"));
  QStringList list;
  ASSERT_TRUE(ReadRecentProtocolList("ProtocolDecode", list));
  EXPECT_EQ(list, (QStringList{"spi", "I2C", "UART"}));
}

TEST_F(RecentListFile, ReadersFollowTheStoredCount) {
  Replace(
      "[LALOGOPENCount]\r\n3;\r\n[LALOGOPEN#1]\r\n/a;\r\n[LALOGOPEN#3]\r\n/c//d;\r\n[LALOGOPEN#4]\r\n/"
      "old;\r\n");
  QStringList list{"kept?"};
  ASSERT_TRUE(ReadRecentList("LALOGOPEN", list));
  EXPECT_EQ(list, (QStringList{"/a", "", "/c/d"}));  // paths come back normalised
  ASSERT_TRUE(ReadRecentProtocolList("LALOGOPEN", list));
  EXPECT_EQ(list, (QStringList{"/a", "/c//d"}));

  EXPECT_FALSE(ReadRecentList("SaveCSV", list));  // count 0
  EXPECT_TRUE(list.isEmpty());

  // A count from an edited file cannot make the reader build a huge list.
  Replace("[SaveCSVCount]\r\n2000000000;\r\n");
  EXPECT_TRUE(ReadRecentList("SaveCSV", list));
  EXPECT_LE(list.size(), 1000);
}

TEST_F(RecentListFile, WholeListKeepsItsFirstTwenty) {
  ASSERT_TRUE(WriteRecentList("ProtocolDecode", Names(0, 25)));
  QStringList list;
  ASSERT_TRUE(ReadRecentProtocolList("ProtocolDecode", list));
  EXPECT_EQ(list, Names(0, 20));
  EXPECT_TRUE(Contents().contains("[ProtocolDecodeCount]\r\n20;\r\n"));
  EXPECT_FALSE(Contents().contains("ProtocolDecode#21"));
}

TEST_F(RecentListFile, PickerModeDefaultsAndStores) {
  EXPECT_EQ(ReadPickerMode("ProtocolPickerExpand", 0), 0);
  ASSERT_TRUE(WritePickerMode("ProtocolPickerExpand", 1));
  EXPECT_EQ(ReadPickerMode("ProtocolPickerExpand", 0), 1);
}

TEST_F(RecentListFile, NothingWithoutADocumentFolder) {
  // Neither the configured folder nor the user's home can exist below a
  // plain file.
  QFile blocker(program_.file("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  program_.writeConfig(ProgramFolder::entry("DocumentFolder", (program_.file("blocker") + "/docs").toUtf8()));
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", (program_.file("blocker") + "/home").toUtf8());
  SetUserNoticeHandler([](UserNoticeKind, const QString&, const QString&) {});
  struct Restore {
    QByteArray home;
    ~Restore() {
      qputenv("HOME", home);
      SetUserNoticeHandler({});
    }
  } restore{home};
  ASSERT_TRUE(GetDocumentFolder().isEmpty());
  EXPECT_EQ(ReadPickerMode("ProtocolPickerExpand", 0), 0);
  EXPECT_FALSE(WritePickerMode("ProtocolPickerExpand", 1));
  QStringList list{"left as it was"};
  EXPECT_FALSE(ReadRecentList("VCD_FILE", list));
  EXPECT_EQ(list, QStringList{"left as it was"});
  EXPECT_FALSE(AddRecentListItem("VCD_FILE", "/x"));
  EXPECT_FALSE(WriteRecentList("VCD_FILE", {"/x"}));
}

}  // namespace
