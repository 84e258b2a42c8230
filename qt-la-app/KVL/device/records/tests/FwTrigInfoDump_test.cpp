#include "device/records/FwTrigInfoDump.h"
#include "device/records/QRX_FW_TRIG_INFO.h"

#include "core/WorkDirectories.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(FwTrigInfoDump, BlocksGoToTheInstanceTempFolderOnlyWhileCtrlIsHeld) {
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
  const QByteArray bytes = f.readAll();
  ASSERT_EQ(bytes.size(), 2048) << "every block read, raw";
  EXPECT_EQ(bytes.left(1024), QByteArray(reinterpret_cast<const char*>(a.bytes), 1024));
  EXPECT_EQ(bytes.mid(1024), QByteArray(reinterpret_cast<const char*>(b.bytes), 1024));
  f.close();
  QFile::remove(FwTrigInfoDumpPath());
}
