#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "core/LastEnvironmentFile.h"
#include "core/ProgramConfig.h"
#include "ProgramFolder.h"
#include "core/ProgramVersion.h"
#include "TempDir.h"
#include "core/WorkDirectories.h"
#include "core/cSysEnv.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& text) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// A private document folder named by a private program configuration.
class SystemEnvFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    oldConfigFolder_ = ProgramConfigFolder();
    SetProgramConfigFolder(program_.path());
    systemEnv_ = program_.settings() + "/SystemEnv.zqr";
  }
  void TearDown() override { SetProgramConfigFolder(oldConfigFolder_); }

  ProgramFolder program_;
  TempDir tmp_;
  QString oldConfigFolder_;
  QString systemEnv_;
};

TEST_F(SystemEnvFiles, SaveRebuildsTheFileAndKeepsTheRecentList) {
  ASSERT_EQ(cSysEnv::SystemEnvPath(), systemEnv_);
  WriteAll(systemEnv_,
           "[Old Key]\r\nfrom an earlier version;\r\n"
           "[MDI Count]\r\n5;\r\n"
           "[Recent File Count]\r\n3;\r\n"
           "[Recent Files#1]\r\n\\r\\one.KWF;\r\n"
           "[Recent Files#2]\r\n;\r\n"
           "[Recent Files#3]\r\n/r//three.KWF;\r\n"
           "[Memory Percent]\r\n10;\r\n");
  cSysEnv env;
  env.memoryPercent = 60;
  env.language = 2;
  env.usb2TransferSize = 4096;
  env.usb3TransferSize = 1048576;
  env.laLogDir = "/home/u/LA Logs";
  env.OpenedPageCount = 2;
  env.pageSerial[0] = "XRN-0001";
  env.pageProtocolId[0] = 300;
  env.pageFile[0] = "/data/a.KWF";
  env.pageActive[0] = false;
  env.pageSerial[1] = "";
  env.pageProtocolId[1] = 4294967295u;
  env.pageFile[1] = QString::fromUtf8("/data/測試 b.KWF");
  env.pageActive[1] = true;
  ASSERT_EQ(env.SaveSystemEnv(), 1);

  const QByteArray expected =
      "[Memory Percent]\r\n60;\r\n"
      "[Language]\r\n2;\r\n"
      "[U2TrSize]\r\n4096;\r\n"
      "[U3TrSize]\r\n1048576;\r\n"
      "[LA_LOG_DIR]\r\n/home/u/LA Logs;\r\n"
      "[MDI Count]\r\n2;\r\n"
      "[MDI_SN 0]\r\nXRN-0001;\r\n"
      "[MDI_ID 0]\r\n300;\r\n"
      "[MDI_FILE 0]\r\n/data/a.KWF;\r\n"
      "[MDI_ACT 0]\r\n0;\r\n"
      "[MDI_SN 1]\r\n;\r\n"
      "[MDI_ID 1]\r\n4294967295;\r\n"
      "[MDI_FILE 1]\r\n/data/\xE6\xB8\xAC\xE8\xA9\xA6 b.KWF;\r\n"
      "[MDI_ACT 1]\r\n1;\r\n"
      "[Recent File Count]\r\n3;\r\n"
      "[Recent Files#1]\r\n/r/one.KWF;\r\n"
      "[Recent Files#2]\r\n;\r\n"
      "[Recent Files#3]\r\n/r/three.KWF;\r\n";
  EXPECT_EQ(ReadAll(systemEnv_).toStdString(), expected.toStdString());

  cSysEnv back;
  ASSERT_TRUE(back.LoadSystemEnv());
  EXPECT_EQ(back.memoryPercent, 60);
  EXPECT_EQ(back.language, 2);
  EXPECT_EQ(back.usb3TransferSize, 1048576);
  EXPECT_EQ(back.laLogDir, "/home/u/LA Logs");
  EXPECT_EQ(back.OpenedPageCount, 2);
  EXPECT_EQ(back.pageProtocolId[1], 4294967295u);
  EXPECT_EQ(back.pageFile[1], QString::fromUtf8("/data/測試 b.KWF"));
  EXPECT_FALSE(back.pageActive[0]);
  EXPECT_TRUE(back.pageActive[1]);
}

TEST_F(SystemEnvFiles, SaveWithoutPagesOrRecentListWritesOnlyTheSettings) {
  cSysEnv env;
  ASSERT_EQ(env.SaveSystemEnv(), 1);
  EXPECT_EQ(ReadAll(systemEnv_),
            "[Memory Percent]\r\n50;\r\n"
            "[Language]\r\n-1;\r\n"
            "[U2TrSize]\r\n0;\r\n"
            "[U3TrSize]\r\n0;\r\n"
            "[LA_LOG_DIR]\r\n;\r\n");
}

TEST_F(SystemEnvFiles, LoadReadsPagesOnlyUnderACount) {
  WriteAll(systemEnv_, "[MDI_SN 0]\r\nSN;\r\n[Language]\r\n1;\r\n");
  cSysEnv env;
  ASSERT_TRUE(env.LoadSystemEnv());
  EXPECT_EQ(env.language, 1);
  EXPECT_EQ(env.memoryPercent, 50);
  EXPECT_EQ(env.OpenedPageCount, 0);
  EXPECT_TRUE(env.pageSerial[0].isEmpty());

  // A count beyond the arrays is cut to them, never written past.
  QByteArray many = "[MDI Count]\r\n40;\r\n";
  for (int i = 0; i < 40; ++i)
    many += QByteArray("[MDI_SN ") + QByteArray::number(i) + "]\r\nS" + QByteArray::number(i) + ";\r\n";
  WriteAll(systemEnv_, many);
  ASSERT_TRUE(env.LoadSystemEnv());
  EXPECT_EQ(env.OpenedPageCount, cSysEnv::kMaxPages);
  EXPECT_EQ(env.pageSerial[31], "S31");
  EXPECT_EQ(env.pageSerial[10], "S10");  // not confused with "MDI_SN 1"
}

TEST_F(SystemEnvFiles, RecentListReadsAndWrites) {
  cSysEnv env;
  QStringList list{"keep"};
  EXPECT_FALSE(env.ReadRecentFiles(list));  // new, empty file
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(env.WriteRecentFiles({"/a/1.KWF", "/a/2.KWF", "/a/3.KWF"}));
  EXPECT_TRUE(env.WriteRecentFiles({"/b/1.KWF"}));
  ASSERT_TRUE(env.ReadRecentFiles(list));
  EXPECT_EQ(list, QStringList{"/b/1.KWF"});
  // The longer list's tail stays in the file but is never read.
  EXPECT_TRUE(ReadAll(systemEnv_).contains("[Recent Files#3]\r\n/a/3.KWF;"));
}

TEST_F(SystemEnvFiles, LastRunListsOnlyTheCurrentTab) {
  const QString last = LastEnvironmentFile::Path();
  ASSERT_TRUE(last.startsWith(GetWorkingDirectory()));
  WriteAll(last, "[ENV_PAGE_COUNT]\r\n1;\r\n[ENV_PAGE_0]\r\n/old/Tab0.KWF;\r\n");

  // No page open: the earlier list stays.
  EXPECT_TRUE(LastEnvironmentFile::SaveLastPages(0, 0, nullptr));
  EXPECT_EQ(LastEnvironmentFile::PagePaths(), QStringList{"/old/Tab0.KWF"});

  QList<int> saved;
  auto save = [&saved](int page, const QString& path) {
    saved << page;
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
  };
  EXPECT_TRUE(LastEnvironmentFile::SaveLastPages(3, 1, save));
  EXPECT_EQ(saved, QList<int>{1});
  const QString tab0 = LastEnvironmentFile::Tab0Path();
  EXPECT_EQ(tab0, GetWorkingDirectory() + "Tab0.KWF");
  EXPECT_EQ(LastEnvironmentFile::PagePaths(), QStringList{tab0});

  // A failed save lists nothing, so the next start restores nothing.
  EXPECT_TRUE(LastEnvironmentFile::SaveLastPages(2, 0, [](int, const QString&) { return false; }));
  EXPECT_TRUE(LastEnvironmentFile::PagePaths().isEmpty());
}

TEST_F(SystemEnvFiles, ReopeningSkipsMissingFilesAndGuardsCrashes) {
  const QString present = tmp_.file("present.KWF");
  WriteAll(present, "x");
  WriteAll(LastEnvironmentFile::Path(),
           "[ENV_PAGE_COUNT]\r\n3;\r\n[ENV_PAGE_0]\r\n/missing/a.KWF;\r\n[ENV_PAGE_1]\r\n" +
               present.toUtf8() + ";\r\n[ENV_PAGE_2]\r\n/missing/c.KWF;\r\n");
  int next = 0;
  EXPECT_EQ(LastEnvironmentFile::TakeNextPage(&next), present);
  EXPECT_EQ(next, 2);
  EXPECT_EQ(LastEnvironmentFile::TakeNextPage(&next), QString());
  EXPECT_EQ(next, 3);

  EXPECT_EQ(LastEnvironmentFile::BadFile(), -1);
  LastEnvironmentFile::SetBadFile(1);
  EXPECT_EQ(LastEnvironmentFile::BadFile(), 1);
  LastEnvironmentFile::SetBadFile(-1);
  EXPECT_EQ(LastEnvironmentFile::BadFile(), -1);
}

TEST(ProgramVersion, PacksOneBytePerPart) {
  EXPECT_EQ(ProgramVersionNumber(), 131592u);
  EXPECT_EQ(PackVersionText("2.2.8"), 0x020208u);
  EXPECT_EQ(PackVersionText("1.0.0.1"), 0x01000001u);
  EXPECT_EQ(PackVersionText("1.300"), 300u);  // 300 carries into the first part's byte
}

TEST(cSysEnvDefaults, HoldTheirDefaultsUntilRead) {
  cSysEnv env;
  EXPECT_EQ(env.OpenedPageCount, 0);
  EXPECT_EQ(env.memoryPercent, 50);
  EXPECT_EQ(env.language, -1);
  EXPECT_EQ(env.usb2TransferSize, 0);
  EXPECT_TRUE(env.laLogDir.isEmpty());
  EXPECT_EQ(env.pageProtocolId[31], 0u);
  EXPECT_FALSE(env.pageActive[31]);
}

}  // namespace
