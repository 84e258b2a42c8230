#include "device/records/FwTrigInfoDump.h"
#include "device/records/QRX_FW_TRIG_INFO.h"

#include "core/WorkDirectories.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(FwTrigInfoDump, TheLastBlockGoesToTheInstanceTempFolderOnlyWhileCtrlIsHeld) {
  EXPECT_EQ(FwTrigInfoDumpPath(), GetWorkTempDirectory() + QStringLiteral("FwTrigInfo.bin"));
  QFile::remove(FwTrigInfoDumpPath());
  QRX_FW_TRIG_INFO a{}, b{};
  a.SetMarker(0, QRX_FW_TRIG_INFO::kMarker);
  b.SetStoredUnits(77);
  SetFwTrigInfoDumpKeyHeld(false);
  EXPECT_FALSE(DumpFwTrigInfo(a.bytes));
  EXPECT_FALSE(QFile::exists(FwTrigInfoDumpPath()));
  SetFwTrigInfoDumpKeyHeld(true);
  EXPECT_TRUE(DumpFwTrigInfo(a.bytes));
  EXPECT_TRUE(DumpFwTrigInfo(b.bytes));
  SetFwTrigInfoDumpKeyHeld(false);
  QFile f(FwTrigInfoDumpPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray(reinterpret_cast<const char*>(b.bytes), 1024)) << "the last block, raw";
  EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  f.close();
  QFile::remove(FwTrigInfoDumpPath());
}

TEST(FwTrigInfoDump, ALinkPlantedInTheTempFolderIsNotFollowed) {
  const QString target = GetWorkTempDirectory() + QStringLiteral("planted-target.bin");
  QFile::remove(FwTrigInfoDumpPath());
  QFile::remove(target);
  {
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("keep");
  }
  ASSERT_TRUE(QFile::link(target, FwTrigInfoDumpPath()));
  QRX_FW_TRIG_INFO a{};
  SetFwTrigInfoDumpKeyHeld(true);
  EXPECT_FALSE(DumpFwTrigInfo(a.bytes));
  SetFwTrigInfoDumpKeyHeld(false);
  QFile t(target);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  EXPECT_EQ(t.readAll(), QByteArray("keep"));
  QFile::remove(FwTrigInfoDumpPath());
  QFile::remove(target);
}
