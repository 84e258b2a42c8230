#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <vector>

#include "TempDir.h"
#include "core/cEnvFile.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

QByteArray sequence(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(i * 17 + 3);
  return bytes;
}

// Writers: starting text, one write, the exact bytes of the file afterwards.
struct WriteCase {
  const char* name;
  QByteArray before;
  std::function<void(const cEnvFile&)> write;
  QByteArray after;
};

const std::vector<WriteCase>& writeCases() {
  static const std::vector<WriteCase> cases = {
      {"string appended to empty file", "", [](auto& f) { f.WriteString("Name", "abc"); },
       "[Name]\r\nabc;\r\n"},
      {"int appended after others", "[A]\r\n1;\r\n", [](auto& f) { f.WriteInt("B", -42); },
       "[A]\r\n1;\r\n[B]\r\n-42;\r\n"},
      {"uint in decimal", "", [](auto& f) { f.WriteUInt("U", 4294967295u); }, "[U]\r\n4294967295;\r\n"},
      {"int64 in decimal", "", [](auto& f) { f.WriteInt64("L", -9000000000LL); }, "[L]\r\n-9000000000;\r\n"},
      {"middle entry replaced in place", "[A]\r\n1;\r\n[B]\r\n2;\r\n[C]\r\n3;\r\n",
       [](auto& f) { f.WriteInt("B", 22); }, "[A]\r\n1;\r\n[B]\r\n22;\r\n[C]\r\n3;\r\n"},
      {"first of two same keys replaced", "[K]\r\n1;\r\n[K]\r\n2;\r\n", [](auto& f) { f.WriteInt("K", 9); },
       "[K]\r\n9;\r\n[K]\r\n2;\r\n"},
      {"junk up to the next entry goes", "[A]\r\n1;\r\njunk\r\n[B]\r\n2;\r\n",
       [](auto& f) { f.WriteInt("A", 5); }, "[A]\r\n5;\r\n[B]\r\n2;\r\n"},
      {"last entry replaced to the end", "[A]\r\n1;\r\n[B]\r\n2;\r\ntrailing",
       [](auto& f) { f.WriteString("B", "x"); }, "[A]\r\n1;\r\n[B]\r\nx;\r\n"},
      {"letter case makes another key", "[key]\r\n1;\r\n", [](auto& f) { f.WriteInt("Key", 2); },
       "[key]\r\n1;\r\n[Key]\r\n2;\r\n"},
      {"prefix key does not match longer key", "[MDI_SN 10]\r\n10;\r\n",
       [](auto& f) { f.WriteInt("MDI_SN 1", 1); }, "[MDI_SN 10]\r\n10;\r\n[MDI_SN 1]\r\n1;\r\n"},
      {"value with [ is not written", "[S]\r\nold;\r\n", [](auto& f) { f.WriteString("S", "a[b"); },
       "[S]\r\nold;\r\n"},
      {"semicolon is written as it is", "", [](auto& f) { f.WriteString("S", "a;b"); }, "[S]\r\na;b;\r\n"},
      {"UTF-8 without byte-order mark", "",
       [](auto& f) { f.WriteString("S", QString::fromUtf8("\xC3\xA4\xE2\x82\xAC")); },
       "[S]\r\n\xC3\xA4\xE2\x82\xAC;\r\n"},
      {"zero bytes", "", [](auto& f) { f.WriteBytes("R", "", 0); }, "[R]\r\n;\r\n"},
      {"bytes blank-padded lower-case hex", "", [](auto& f) { f.WriteBytes("R", "\x0a\xff\x00\x10", 4); },
       "[R]\r\n a ff  0 10 ;\r\n"},
      {"16 bytes: no line break at the end", "",
       [](auto& f) { f.WriteBytes("R", sequence(16).constData(), 16); },
       "[R]\r\n 3 14 25 36 47 58 69 7a 8b 9c ad be cf e0 f1  2 ;\r\n"},
      {"17 bytes: break after the 16th", "", [](auto& f) { f.WriteBytes("R", sequence(17).constData(), 17); },
       "[R]\r\n 3 14 25 36 47 58 69 7a 8b 9c ad be cf e0 f1  2 \r\n13 ;\r\n"},
      {"bytes replace a scalar entry", "[R]\r\n7;\r\n[Z]\r\n1;\r\n",
       [](auto& f) { f.WriteBytes("R", "\x01", 1); }, "[R]\r\n 1 ;\r\n[Z]\r\n1;\r\n"},
  };
  return cases;
}

TEST(cEnvFileTest, WritesAreByteExact) {
  for (const WriteCase& c : writeCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const QString path = dir.file("Test.zqr");
    writeAll(path, c.before);
    cEnvFile file;
    ASSERT_EQ(file.Open(path), 0);
    c.write(file);
    EXPECT_EQ(readAll(path), c.after);
  }
}

TEST(cEnvFileTest, EightyByteRecordTakesFiveLines) {
  TempDir dir;
  cEnvFile file;
  ASSERT_EQ(file.Open(dir.file("R.zqr")), 0);
  file.WriteBytes("R", QByteArray(80, '\x0a').constData(), 80);
  const QByteArray text = readAll(dir.file("R.zqr"));
  QByteArray line;
  for (int i = 0; i < 16; ++i) line += " a ";
  EXPECT_EQ(text, "[R]\r\n" + line + "\r\n" + line + "\r\n" + line + "\r\n" + line + "\r\n" + line + ";\r\n");
}

// Readers: file text, key, expected code and value (as a string and an int).
struct ReadCase {
  const char* name;
  QByteArray text;
  const char* key;
  int code;
  QString stringValue;
  int intValue;
};

TEST(cEnvFileTest, ReadsFollowTheFileForm) {
  const ReadCase cases[] = {
      {"plain value", "[A]\r\n12;\r\n", "A", 0, "12", 12},
      {"absent key gives default", "[A]\r\n12;\r\n", "B", 1, "dflt", -7},
      {"first of two same keys", "[K]\r\n1;\r\n[K]\r\n2;\r\n", "K", 0, "1", 1},
      {"letter case matters", "[key]\r\n1;\r\n", "KEY", 1, "dflt", -7},
      {"prefix key", "[MDI_SN 10]\r\n10;\r\n[MDI_SN 1]\r\n1;\r\n", "MDI_SN 1", 0, "1", 1},
      {"longer key", "[MDI_SN 1]\r\n1;\r\n[MDI_SN 10]\r\n10;\r\n", "MDI_SN 10", 0, "10", 10},
      {"leading blanks kept, skipped for ints", "[A]\r\n  34;\r\n", "A", 0, "  34", 34},
      {"letters read as 0", "[A]\r\nabc;\r\n", "A", 0, "abc", 0},
      {"digits then letters", "[A]\r\n5x;\r\n", "A", 0, "5x", 5},
      {"negative", "[A]\r\n-15;\r\n", "A", 0, "-15", -15},
      {"last entry without semicolon", "[A]\r\n1;\r\n[B]\r\ntail text", "B", 0, "tail text", 0},
      {"key anywhere, not only at line start", "xx[A]7;", "A", 0, "7", 7},
      {"several line breaks skipped", "[A]\r\n\r\n\n8;", "A", 0, "8", 8},
      {"empty value", "[A]\r\n;\r\n", "A", 0, "", 0},
      {"byte-order mark tolerated", "\xEF\xBB\xBF[A]\r\n3;\r\n", "A", 0, "3", 3},
      {"UTF-8 value", "[A]\r\n\xC3\xA4;\r\n", "A", 0, QString::fromUtf8("\xC3\xA4"), 0},
      {"overflow saturates", "[A]\r\n99999999999;\r\n", "A", 0, "99999999999", 2147483647},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeAll(dir.file("R.zqr"), c.text);
    cEnvFile file;
    ASSERT_EQ(file.Open(dir.file("R.zqr")), 0);
    QString s = "preset";
    int i = 1234;
    EXPECT_EQ(file.ReadString(c.key, s, "dflt"), c.code);
    EXPECT_EQ(file.ReadInt(c.key, i, -7), c.code);
    EXPECT_EQ(s, c.stringValue);
    EXPECT_EQ(i, c.intValue);
    int l = 0;
    EXPECT_EQ(file.ReadLong(c.key, l, -7), c.code);
    EXPECT_EQ(l, c.intValue);
  }
}

TEST(cEnvFileTest, SemicolonInStringCutsItOnRead) {
  TempDir dir;
  cEnvFile file;
  ASSERT_EQ(file.Open(dir.file("S.zqr")), 0);
  file.WriteString("S", "a;b");
  QString s;
  EXPECT_EQ(file.ReadString("S", s, ""), 0);
  EXPECT_EQ(s, "a");
}

TEST(cEnvFileTest, Int64RoundTrip) {
  TempDir dir;
  cEnvFile file;
  ASSERT_EQ(file.Open(dir.file("S.zqr")), 0);
  file.WriteInt64("Big", 123456789012345LL);
  qint64 v = 0;
  EXPECT_EQ(file.ReadInt64("Big", v, 5), 0);
  EXPECT_EQ(v, 123456789012345LL);
  EXPECT_EQ(file.ReadInt64("None", v, 5), 1);
  EXPECT_EQ(v, 5);
}

TEST(cEnvFileTest, BytesReadBackAndPadWithZeros) {
  TempDir dir;
  cEnvFile file;
  ASSERT_EQ(file.Open(dir.file("B.zqr")), 0);
  const QByteArray data = sequence(40);
  file.WriteBytes("R", data.constData(), data.size());
  QByteArray back(40, '\x55');
  ASSERT_EQ(file.ReadBytes("R", back.data(), back.size()), 0);
  EXPECT_EQ(back, data);

  QByteArray longer(50, '\x55');
  ASSERT_EQ(file.ReadBytes("R", longer.data(), longer.size()), 0);
  EXPECT_EQ(longer, data + QByteArray(10, '\0'));

  file.WriteBytes("Empty", "", 0);
  QByteArray zeros(8, '\x55');
  ASSERT_EQ(file.ReadBytes("Empty", zeros.data(), zeros.size()), 0);
  EXPECT_EQ(zeros, QByteArray(8, '\0'));

  QByteArray untouched(4, '\x55');
  EXPECT_EQ(file.ReadBytes("Absent", untouched.data(), untouched.size()), 1);
  EXPECT_EQ(untouched, QByteArray(4, '\x55'));
}

TEST(cEnvFileTest, BytesParseHandWrittenGroups) {
  TempDir dir;
  writeAll(dir.file("B.zqr"), "[R]\r\nFF zz  7\r\n\r\n1;");
  cEnvFile file;
  ASSERT_EQ(file.Open(dir.file("B.zqr")), 0);
  uint8_t out[4] = {9, 9, 9, 9};
  ASSERT_EQ(file.ReadBytes("R", out, 4), 0);
  EXPECT_EQ(out[0], 0xff);
  EXPECT_EQ(out[1], 0);  // non-hex group
  EXPECT_EQ(out[2], 7);
  EXPECT_EQ(out[3], 1);
}

TEST(cEnvFileTest, OpenCreatesFileAndFolders) {
  TempDir dir;
  const QString path = dir.path() + "/a/b/Env.zqr";
  cEnvFile file;
  EXPECT_EQ(file.Open(path), 0);
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(file.Open(path), 0);  // existing

  cEnvFile noCreate;
  const QString other = dir.path() + "/c/d/Other.zqr";
  EXPECT_EQ(noCreate.Open(other, true), 1);
  EXPECT_TRUE(QFileInfo(dir.path() + "/c/d").isDir());
  EXPECT_FALSE(QFileInfo::exists(other));
}

TEST(cEnvFileTest, ReadOfMissingFileCreatesItEmpty) {
  TempDir dir;
  const QString path = dir.file("Late.zqr");
  cEnvFile file;
  ASSERT_EQ(file.Open(path), 0);
  QFile::remove(path);
  int v = 0;
  EXPECT_EQ(file.ReadInt("A", v, 3), 1);
  EXPECT_EQ(v, 3);
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(readAll(path), "");
}

TEST(cEnvFileTest, MissingFolderLeavesOutputsAndWritesNothing) {
  TempDir dir;
  cEnvFile file;
  ASSERT_EQ(file.Open(dir.file("x/E.zqr")), 0);
  QDir(dir.file("x")).removeRecursively();
  int v = 77;
  QString s = "preset";
  EXPECT_EQ(file.ReadInt("A", v, 3), 1);
  EXPECT_EQ(file.ReadString("A", s, "d"), 1);
  EXPECT_EQ(v, 77);
  EXPECT_EQ(s, "preset");
  file.WriteInt("A", 1);
  EXPECT_FALSE(QFileInfo::exists(dir.file("x/E.zqr")));

  cEnvFile unopened;  // empty path: everything fails quietly
  EXPECT_EQ(unopened.ReadInt("A", v, 3), 1);
  EXPECT_EQ(v, 77);
  unopened.WriteInt("A", 1);
}

TEST(cEnvFileTest, ReadOnlyFileKeepsOldContents) {
  TempDir dir;
  const QString path = dir.file("Ro.zqr");
  writeAll(path, "[A]\r\n1;\r\n");
  cEnvFile file;
  ASSERT_EQ(file.Open(path), 0);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
  if (QFileInfo(path).isWritable()) GTEST_SKIP() << "running as a user that ignores permissions";
  file.WriteInt("A", 2);
  file.WriteInt("B", 3);
  EXPECT_EQ(readAll(path), "[A]\r\n1;\r\n");
}

TEST(cEnvFileTest, RemoveDeletesAndToleratesMissing) {
  TempDir dir;
  cEnvFile file;
  ASSERT_EQ(file.Open(dir.file("Gone.zqr")), 0);
  file.Remove();
  EXPECT_FALSE(QFileInfo::exists(dir.file("Gone.zqr")));
  file.Remove();
}

}  // namespace
