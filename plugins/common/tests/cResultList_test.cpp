#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <vector>

#include "PluginMsgInfo.h"
#include "ResultTempFile.h"
#include "TempDir.h"
#include "cResultList.h"

namespace {

class ResultList : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgInfoStore();
    const QByteArray folder = QDir::toNativeSeparators(dir.path() + "/").toUtf8();
    SetMsgInfo(kMsgWorkDirectory, const_cast<char*>(folder.constData()));
  }
  void TearDown() override { ResetMsgInfoStore(); }
  TempDir dir;
};

long FileElements(const char* name, size_t elementSize) {
  FILE* f = std::fopen(name, "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  return size / long(elementSize);
}

TEST_F(ResultList, SpillsWholeBlocksAndFinishesInOrder) {
  cResultList32 list;
  list.Reset();
  ASSERT_TRUE(QString(list.FileName()).startsWith(dir.path() + "/Temp/Zq")) << list.FileName();
  const int64_t block = cResultList32::kBlock;
  for (int64_t i = 0; i < block; ++i) list.Append(uint32_t(i));
  EXPECT_EQ(list.OnFile(), 0) << "one full block stays in memory";
  for (int64_t i = block; i < 3 * block + 1; ++i) list.Append(uint32_t(i));
  EXPECT_EQ(list.OnFile(), 2 * block);
  EXPECT_EQ(list.Count(), 3 * block + 1);
  EXPECT_EQ(list.At(12345), 12345u) << "read through the page cache before finishing";
  EXPECT_EQ(list.At(2 * block + 7), uint32_t(2 * block + 7));
  EXPECT_EQ(list.Last(), uint32_t(3 * block));

  const uint32_t* data = list.Data();
  ASSERT_NE(data, nullptr);
  for (int64_t i = 0; i < list.Count(); i += 4099) ASSERT_EQ(data[i], uint32_t(i));
  EXPECT_EQ(data[3 * block], uint32_t(3 * block));
  EXPECT_EQ(list.At(list.Count()), 0u) << "past the end gives the first element";
  EXPECT_EQ(FileElements(list.FileName(), 4), 3 * block + 1);

  EXPECT_TRUE(list.IsMappingValid());
  cResultList32 copy;
  copy.BorrowView(list.Data(), list.Count());
  EXPECT_EQ(copy.At(77), 77u);
  copy.Release();
  EXPECT_EQ(list.Data()[77], 77u) << "the borrowed view stays with its owner";

  // The next decode reuses the file; only its own elements count.
  list.Reset();
  list.Append(7);
  list.Append(8);
  EXPECT_EQ(list.Data()[1], 8u);
  EXPECT_EQ(list.Count(), 2);
  const std::string name = list.FileName();
  ASSERT_EQ(std::remove(name.c_str()), 0);
  EXPECT_FALSE(list.IsMappingValid()) << "the file went underneath the mapping";
  list.Release();
  EXPECT_EQ(FileElements(name.c_str(), 4), -1) << "Release deletes the file";
}

TEST_F(ResultList, RemoveLastAndSetAtWorkOnBlocksAndFile) {
  cResultList64 list;
  list.Reset();
  for (int64_t i = 0; i < 2 * cResultList64::kBlock + 10; ++i) list.Append(i);
  list.SetAt(5, -5);                 // on file
  list.SetAt(list.Count() - 1, -1);  // in a block
  list.RemoveLast();
  EXPECT_EQ(list.Last(), 2 * cResultList64::kBlock + 8);
  EXPECT_EQ(list.At(5), -5);
  const int64_t* data = list.Data();
  EXPECT_EQ(data[5], -5);
  EXPECT_EQ(list.Count(), 2 * cResultList64::kBlock + 9);
}

// Live decoding: the list keeps nothing and forwards to the host's list.
struct HostList {
  std::vector<int64_t> elements;
  static HostList& of(void* handle) { return *static_cast<HostList*>(handle); }
};

TEST_F(ResultList, RoutedListForwardsToTheHost) {
  HostList host;
  PluginCallbackTable table = {};
  table.handle = &host;
  table.listAppend = [](void* h, int32_t, const void* e) -> const void* {
    HostList::of(h).elements.push_back(*static_cast<const int64_t*>(e));
    return &HostList::of(h).elements.back();
  };
  table.listCount = [](void* h, int32_t) { return int64_t(HostList::of(h).elements.size()); };
  table.listCount2 = table.listCount;
  table.listAt = [](void* h, int32_t, int64_t i) -> const void* {
    auto& e = HostList::of(h).elements;
    return i < int64_t(e.size()) ? &e[size_t(i)] : nullptr;
  };
  table.listClearChecked = [](void* h, int32_t) -> PluginBool {
    HostList::of(h).elements.clear();
    return 1;
  };
  cResultList64 list;
  list.Route(&table, 0);
  list.Reset();
  EXPECT_EQ(list.Append(40), 1) << "the host's count after the append";
  list.Append(41);
  EXPECT_EQ(list.At(1), 41);
  EXPECT_EQ(list.At(9), 0) << "a missing element reads as 0";
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FileName()[0], 0) << "no file of its own";
}

// Without the host's folder the files go to the user's private temporary
// folder, not to the current directory (which may be anyone's).
TEST_F(ResultList, TempFileNamesFallBackToTheUsersTemporaryFolder) {
  ResetMsgInfoStore();
  const QString saved = QDir::currentPath();
  QDir::setCurrent(dir.path());
  char name[260];
  ASSERT_TRUE(MakeResultTempFileName(name, sizeof name));
  QDir::setCurrent(saved);
  EXPECT_FALSE(QString(name).startsWith(QDir(dir.path()).canonicalPath())) << name;
  char folder[260];
  ASSERT_TRUE(UserTempFolderPath(folder, sizeof folder));
  EXPECT_TRUE(QString(name).startsWith(QString(folder) + "Temp/Zq")) << name;
  EXPECT_EQ(QFileInfo(folder).permissions() &
                (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
            QFileDevice::Permissions());
  char small[8];
  EXPECT_FALSE(MakeResultTempFileName(small, sizeof small));
  EXPECT_EQ(small[0], 0);
}

}  // namespace
