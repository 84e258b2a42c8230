#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <string>

#include "core/FileUtf8.h"
#include "TempDir.h"

namespace {

TEST(FileUtf8, ValidatesUtf8AsRfc3629) {
  const struct {
    const char* what;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ASCII", "/tmp/a.KWF", true},
      {"two-byte", "\xC3\xA9", true},
      {"three-byte", "\xE6\xB8\xAC", true},
      {"four-byte", "\xF0\x9F\x98\x80", true},
      {"largest code point", "\xF4\x8F\xBF\xBF", true},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three-byte", "\xE0\x80\xAF", false},
      {"lone continuation", "a\x80", false},
      {"encoded surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"cut at the end", "ab\xE6\xB8", false},
      {"bad continuation", "\xE6\x41\xAC", false},
      {"Latin-1 byte", "caf\xE9", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.valid)
        << c.what;
  }
}

TEST(FileUtf8, OpensLongUtf8AndEightBitNames) {
  TempDir tmp;
  // Longer than the old 259-character limit, with multi-byte characters.
  QString longName;
  for (int i = 0; i < 20; ++i) longName += QString::fromUtf8("測量資料");
  const QByteArray folder = QFile::encodeName(tmp.path());
  const QByteArray deep = folder + "/" + longName.toUtf8().left(240) + "/" + longName.toUtf8().left(240);
  ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(deep.left(deep.lastIndexOf('/')))));
  ASSERT_GT(deep.size(), 259);

  std::FILE* f = OpenFileUtf8(deep.constData(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
  EXPECT_TRUE(QFile::exists(QString::fromUtf8(deep)));

  const QByteArray latin = folder + "/caf\xE9.KWF";
  std::FILE* g = nullptr;
  EXPECT_EQ(OpenFileUtf8Secure(&g, latin.constData(), "wb"), 0);
  ASSERT_NE(g, nullptr);
  std::fclose(g);
  // Qt cannot name a file whose name is not UTF-8, so remove it here.
  EXPECT_EQ(std::remove(latin.constData()), 0);

  std::FILE* h = reinterpret_cast<std::FILE*>(1);
  EXPECT_EQ(OpenFileUtf8Secure(&h, (folder + "/missing/x").constData(), "rb"), ENOENT);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(OpenFileUtf8(nullptr, "rb"), nullptr);
  EXPECT_EQ(OpenFileUtf8Secure(&h, latin.constData(), ""), EINVAL);
}

}  // namespace
