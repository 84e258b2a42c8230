#include <gtest/gtest.h>

#include <QFile>

#include "ConfiguredFolder.h"
#include "core/RecentLists.h"
#include "core/cEnvFile.h"

namespace {

TEST(RecentLists, WholeListsAreCutAt20AndEmptyEntriesSkipped) {
  ConfiguredFolder folder;
  folder.writeConfig(ProgramFolder::entry("DocumentFolder", folder.documents().toUtf8()));
  QStringList names;
  for (int i = 0; i < 25; ++i) names << QString("P%1").arg(i);
  ASSERT_TRUE(WriteRecentList("ProtocolDecode", names));

  cEnvFile file;
  ASSERT_EQ(file.Open(folder.settings() + "/RecentFile.zqr", true), 0);
  int count = 0;
  file.ReadInt("ProtocolDecodeCount", count, 0);
  EXPECT_EQ(count, 20);
  QString first;
  file.ReadString("ProtocolDecode#1", first, "");
  EXPECT_EQ(first, "P0");

  QStringList read;
  EXPECT_TRUE(ReadRecentProtocolList("ProtocolDecode", read));
  EXPECT_EQ(read, names.mid(0, 20));

  file.WriteInt("ProtocolDecodeCount", 3);
  file.WriteString("ProtocolDecode#2", "");
  EXPECT_TRUE(ReadRecentProtocolList("ProtocolDecode", read));
  EXPECT_EQ(read, QStringList({"P0", "P2"}));

  file.WriteInt("ProtocolDecodeCount", 1000000);  // damaged: no more than a list holds
  EXPECT_TRUE(ReadRecentProtocolList("ProtocolDecode", read));
  EXPECT_LE(read.size(), 20);

  QStringList none{"kept?"};
  EXPECT_FALSE(ReadRecentProtocolList("Missing", none));
  EXPECT_TRUE(none.isEmpty());
}

TEST(RecentLists, PickerModeKeyWithItsDefault) {
  ConfiguredFolder folder;
  folder.writeConfig(ProgramFolder::entry("DocumentFolder", folder.documents().toUtf8()));
  EXPECT_EQ(ReadPickerMode("ProtocolPickerExpand", 0), 0);
  EXPECT_EQ(ReadPickerMode("ProtocolPickerExpand", 7), 7);
  EXPECT_TRUE(WritePickerMode("ProtocolPickerExpand", 1));
  EXPECT_EQ(ReadPickerMode("ProtocolPickerExpand", 0), 1);
}

}  // namespace
