#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "decode/DecoderCacheRecord.h"
#include "decode/DecoderRegistry.h"
#include "decode/PluginLibrary.h"
#include "TempDir.h"
#include "core/cEnvFile.h"

namespace {

const QString kTestPlugins = QStringLiteral(QRX_TEST_PLUGIN_DIR);

// A plug-in folder of the given test libraries, copied so tests may change
// their files.
QString pluginFolder(const TempDir& dir, const QStringList& names) {
  const QString folder = dir.path() + "/plugin/x64/";
  QDir().mkpath(folder);
  for (const QString& name : names) QFile::copy(kTestPlugins + "/" + name, folder + name);
  return folder;
}

const QStringList kGood = {"ZqTestFull64.so", "ZqTestPartial64.so", "ZqTestDuplicate64.so"};

TEST(DecoderRegistry, ListsGoodLibrariesSortedAndSkipsBrokenAndForeignOnes) {
  TempDir dir;
  const QString folder =
      pluginFolder(dir, kGood + QStringList{"ZqTestForeign64.so", "ZqBroken64.so", "ZqTruncated64.so"});
  QFile::copy(kTestPlugins + "/ZqTestFull64.so", folder + "NotALibrary.txt");
  cEnvFile cache;
  ScanDecoderPluginsIn(cache, dir.file("DecodeEnv.zqr"), folder);

  // Sorted by display name; a library without one shows its plug-in name.
  EXPECT_EQ(DecoderDisplayNames(), (QStringList{"Another Full", "Test Full Decoder", "TestPartial"}));
  EXPECT_EQ(DecoderNames(), (QStringList{"TestFull", "TestFull", "TestPartial"}));
  EXPECT_EQ(DecoderPaths()[0], folder + "ZqTestDuplicate64.so");

  // The cache holds one 80-byte record per kept library, keyed by file name.
  cEnvFile reader;
  reader.Open(dir.file("DecodeEnv.zqr"), true);
  DecoderCacheRecord record;
  ASSERT_EQ(reader.ReadBytes("/plugin/x64/ZqTestFull64.so", record.data(), DecoderCacheRecord::kSize), 0);
  EXPECT_EQ(record.name(), "TestFull");
  EXPECT_EQ(record.displayName(), "Test Full Decoder");
  EXPECT_EQ(record.fileSize(), QFileInfo(folder + "ZqTestFull64.so").size());
  EXPECT_EQ(record.modifiedMs(), QFileInfo(folder + "ZqTestFull64.so").lastModified().toMSecsSinceEpoch());
  EXPECT_NE(reader.ReadBytes("/plugin/x64/ZqBroken64.so", record.data(), DecoderCacheRecord::kSize), 0);
  EXPECT_NE(reader.ReadBytes("/plugin/x64/ZqTestForeign64.so", record.data(), DecoderCacheRecord::kSize), 0);
}

TEST(DecoderRegistry, RescanLoadsNothingUntilAFileChanges) {
  TempDir dir;
  const QString folder = pluginFolder(dir, kGood);
  const QString cacheFile = dir.file("DecodeEnv.zqr");
  cEnvFile cache;
  int before = PluginLibrary::LoadCount();
  ScanDecoderPluginsIn(cache, cacheFile, folder);
  EXPECT_EQ(PluginLibrary::LoadCount() - before, 6) << "each new library twice, once per name";

  before = PluginLibrary::LoadCount();
  cEnvFile fresh;
  ScanDecoderPluginsIn(fresh, cacheFile, folder);
  EXPECT_EQ(PluginLibrary::LoadCount() - before, 0);
  EXPECT_EQ(DecoderNames().size(), 3);

  // Same size, newer time: loaded again.
  QFile file(folder + "ZqTestPartial64.so");
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  file.close();
  before = PluginLibrary::LoadCount();
  ScanDecoderPluginsIn(fresh, cacheFile, folder);
  EXPECT_EQ(PluginLibrary::LoadCount() - before, 2);

  // A damaged cache entry counts as missing; a removed file leaves the cache.
  QFile::remove(folder + "ZqTestDuplicate64.so");
  cEnvFile writer;
  writer.Open(cacheFile);
  writer.WriteBytes("/plugin/x64/ZqTestFull64.so", "\x01", 1);
  before = PluginLibrary::LoadCount();
  ScanDecoderPluginsIn(fresh, cacheFile, folder);
  EXPECT_EQ(PluginLibrary::LoadCount() - before, 2);
  DecoderCacheRecord record;
  EXPECT_NE(writer.ReadBytes("/plugin/x64/ZqTestDuplicate64.so", record.data(), DecoderCacheRecord::kSize),
            0);
  EXPECT_EQ(DecoderNames(), (QStringList{"TestFull", "TestPartial"}));
}

TEST(DecoderRegistry, LookupsByNameAndDisplayName) {
  TempDir dir;
  const QString folder = pluginFolder(dir, kGood);
  cEnvFile cache;
  ScanDecoderPluginsIn(cache, dir.file("DecodeEnv.zqr"), folder);

  EXPECT_EQ(FindDecoderIndex("testfull"), 0) << "first of two with the name, in sorted order";
  EXPECT_EQ(FindDecoderIndex("test full decoder"), 1);
  EXPECT_EQ(FindDecoderIndex("nothing"), -1);
  EXPECT_EQ(DisplayNameForDecoder("TESTPARTIAL"), "TestPartial");
  EXPECT_EQ(FindDecoderPath("TestFull"), folder + "ZqTestDuplicate64.so");
  EXPECT_EQ(FindDecoderPath("Test Full Decoder"), folder + "ZqTestFull64.so");
  EXPECT_EQ(FindDecoderPath("testfull"), QString()) << "exact names only";

  EXPECT_EQ(PluginChannelCount(folder + "ZqTestPartial64.so"), 1);
  EXPECT_EQ(PluginChannelCount(kTestPlugins + "/ZqBroken64.so"), 0);
  EXPECT_EQ(ReadDisplayName(folder + "ZqTestPartial64.so"), QString());
}

TEST(DecoderRegistry, QuickSetupAsksThePluginOrFallsBackToItsChannelCount) {
  TempDir dir;
  const QString folder = pluginFolder(dir, kGood);
  cEnvFile cache;
  ScanDecoderPluginsIn(cache, dir.file("DecodeEnv.zqr"), folder);

  PluginQuickSetInfo info;
  std::memset(&info, 0, sizeof info);
  ASSERT_TRUE(QuickSetupForDecoder("Test Full Decoder", &info));
  EXPECT_EQ(info.channelCount, 3);
  EXPECT_EQ(info.thresholdMv, 1200);
  EXPECT_EQ(info.sampleRate, 50000000);
  EXPECT_EQ(info.entryCount, 1) << "the request tag was sent";

  std::memset(&info, 0, sizeof info);
  ASSERT_TRUE(QuickSetupForDecoder("TestPartial", &info));
  EXPECT_EQ(info.channelCount, 1);
  EXPECT_EQ(info.thresholdMv, 1600);

  ASSERT_TRUE(QuickSetupForDecoder("sdio", &info));
  EXPECT_EQ(info.channelCount, 6);
  EXPECT_EQ(info.thresholdMv, 800);
  EXPECT_FALSE(QuickSetupForDecoder("Unknown", &info));
}

TEST(DecoderRegistry, PluginsComeFromTheProgramsFolderOnly) {
  TempDir dir;
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  // The program's folder (build/tests, where the test plug-ins are) is
  // used, whether or not the current folder has a plugin/x64 of its own.
  EXPECT_EQ(QDir(DecoderPluginFolder()).canonicalPath(), QDir(kTestPlugins).canonicalPath());
  QDir().mkpath(dir.path() + "/plugin/x64");
  EXPECT_EQ(QDir(DecoderPluginFolder()).canonicalPath(), QDir(kTestPlugins).canonicalPath());

  // The full scan takes its cache from the working directory.
  QDir().rmpath(dir.path() + "/plugin/x64");
  cEnvFile cache;
  ScanDecoderPlugins(cache);
  EXPECT_TRUE(DecoderNames().contains("TestFull"));
  EXPECT_TRUE(cache.path().endsWith("DecodeEnv.zqr"));
  QDir::setCurrent(saved);
}

}  // namespace
