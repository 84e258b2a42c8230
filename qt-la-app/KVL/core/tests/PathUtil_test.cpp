#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/PathUtil.h"
#include "TempDir.h"

namespace {

TEST(PathUtil, NormalisesSplitsAndElidesLinuxPaths) {
  const struct {
    const char* what;
    QString result;
    const char* expected;
  } cases[] = {
      {"dots, doubles, trailing separator", NormalizePath("/a//b/../c/"), "/a/c/"},
      {"single dot", NormalizePath("/a/./b"), "/a/b"},
      {"backslash form", NormalizePath("\\home\\u\\Telvo\\QRX\\SystemEnv.zqr"),
       "/home/u/Telvo/QRX/SystemEnv.zqr"},
      {"mixed separators", NormalizePath("/home/u\\Temp/"), "/home/u/Temp/"},
      {"empty", NormalizePath(""), ""},
      {"root", NormalizePath("/"), "/"},
      {"to native form", ToBackslashPath("\\x\\y.KWF"), "/x/y.KWF"},
      {"file name", FileNameOfPath("/d/x/y.KWF"), "y.KWF"},
      {"file name of backslash path", FileNameOfPath("\\d\\x\\y.KWF"), "y.KWF"},
      {"file name without separator", FileNameOfPath("y.KWF"), "y.KWF"},
      {"file name of a folder path", FileNameOfPath("/d/x/"), ""},
      {"directory keeps its separator", DirectoryOfPath("/d/x/y.KWF"), "/d/x/"},
      {"directory of a bare name", DirectoryOfPath("y.KWF"), "y.KWF"},
      {"elide drops leading folders", ElidePath("/a/bb/ccc/file.txt", 13), "/.../ccc/file.txt"},
      {"elide not needed", ElidePath("/a/bb/ccc/file.txt", 18), "/a/bb/ccc/file.txt"},
      {"elide keeps the end of a long name", ElidePath("/averyveryverylongname.txt", 9), "/...name.txt"},
      {"elide keeps the first folder as head", ElidePath("a/bb/file.txt", 10), "a/.../file.txt"},
      {"elide text shorter", ElideText("abcdef", 3), "abc..."},
      {"elide text of exactly n", ElideText("abc", 3), "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result.toStdString(), c.expected) << c.what;
}

TEST(PathUtil, DirectoryOfPathExistsLooksOnlyAtTheFolderPart) {
  TempDir tmp;
  EXPECT_TRUE(DirectoryOfPathExists(tmp.file("missing.KWF")));
  EXPECT_FALSE(DirectoryOfPathExists(tmp.file("nofolder/missing.KWF")));
  EXPECT_FALSE(DirectoryOfPathExists("bare.KWF"));
  EXPECT_TRUE(DirectoryOfPathExists("/bare.KWF"));
  EXPECT_TRUE(DirectoryOfPathExists(QString(tmp.path()).replace('/', '\\') + "\\x.KWF"));
}

void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(PathUtil, ClearDirectoryEmptiesTheFolderButKeepsIt) {
  TempDir tmp;
  const QString root = tmp.file("work");
  ASSERT_TRUE(QDir().mkpath(root + "/sub/deeper"));
  Touch(root + "/a.tmp");
  Touch(root + "/sub/b.tmp");
  Touch(root + "/sub/deeper/c.tmp");
  // A link to a folder outside: the link goes, the outside folder stays full.
  ASSERT_TRUE(QDir().mkpath(tmp.file("outside")));
  Touch(tmp.file("outside/keep.txt"));
  ASSERT_TRUE(QFile::link(tmp.file("outside"), root + "/link"));

  EXPECT_TRUE(ClearDirectory(root + "/"));
  EXPECT_TRUE(QDir(root).exists());
  EXPECT_TRUE(
      QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
  EXPECT_TRUE(QFile::exists(tmp.file("outside/keep.txt")));

  EXPECT_TRUE(ClearDirectory(root));  // empty folder
  EXPECT_TRUE(ClearDirectory(tmp.file("missing")));
}

TEST(PathUtil, HiddenFileMakesItsFolderStay) {
  TempDir tmp;
  ASSERT_TRUE(QDir().mkpath(tmp.file("sub")));
  Touch(tmp.file("sub/.hidden"));
  Touch(tmp.file("plain"));
  EXPECT_FALSE(ClearDirectory(tmp.path()));
  EXPECT_FALSE(QFile::exists(tmp.file("plain")));
  EXPECT_TRUE(QFile::exists(tmp.file("sub/.hidden")));
}

}  // namespace
