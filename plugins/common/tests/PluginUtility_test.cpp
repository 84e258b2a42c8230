// The small shared helpers of the plug-ins.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <string>
#include <vector>

#include "PluginUtility.h"
#include "ZcUIntArray.h"
#include "audio/PlayWaveImage.h"

namespace {

TEST(QuoteCsvField, EscapesQuotesAndDotsControlBytes) {
  struct Case {
    std::string in;
    bool quote;
    std::string out;
    int32_t result;
  };
  const Case cases[] = {
      {"a\"b", true, "\"a\\\"b\"", 6},
      {"a\"b", false, "a\\\"b", 5},
      {"x\\y", false, "x\\\\y", 5},
      {std::string("\x09\x1D\xE9\x1E\x1F", 5), false, std::string("...\x1E\x1F", 5), 6},
      {"plain", true, "\"plain\"", 7},
  };
  for (const Case& c : cases) {
    std::vector<char> out(2 * c.in.size() + 3, '#');
    EXPECT_EQ(QuoteCsvField(out.data(), c.in.data(), int32_t(c.in.size()), c.quote), c.result) << c.out;
    EXPECT_EQ(std::string(out.data()), c.out);
  }
  char untouched[4] = {'#', '#', '#', 0};
  EXPECT_EQ(QuoteCsvField(untouched, "abc", 0, true), 0);
  EXPECT_STREQ(untouched, "###") << "length 0 writes nothing, not even a terminator";
}

TEST(AddMinMaxPoint, KeepsFirstMaxMinLastPerColumn) {
  PluginPoint points[12] = {};
  int32_t n = 0;
  for (int y : {3, 9, 1, 4}) AddMinMaxPoint(points, &n, 5, y);
  ASSERT_EQ(n, 4);
  const PluginPoint expected[] = {{5, 3}, {5, 9}, {5, 1}, {5, 4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].x, expected[i].x) << i;
    EXPECT_EQ(points[i].y, expected[i].y) << i;
  }
  AddMinMaxPoint(points, &n, 6, 7);
  ASSERT_EQ(n, 8) << "a new x starts four new points";
  for (int i = 4; i < 8; ++i) EXPECT_EQ(points[i].y, 7);
}

TEST(PenColor, TablesAndOutOfRangeIndexes) {
  EXPECT_EQ(PenColor(16, false), 0x000000u) << "black";
  EXPECT_EQ(PenColor(16, true), 0xFFFFFFu) << "white";
  EXPECT_EQ(PenColor(-1, false), 0x000000u);
  EXPECT_EQ(PenColor(2, true), 0x241CEDu);
  EXPECT_EQ(PenColor(12, false), 0x0000FFu);
}

TEST(PluginUtility, ValueTextShortcutsAndTheLiveTest) {
  char plain[16] = {}, quoted[16] = {};
  FormatValueTextPlain(0, 'A', 4, 8, plain, sizeof plain);
  EXPECT_STREQ(plain, "'A'");
  FormatValueTextPlain(0, '"', 4, 8, plain, sizeof plain);
  FormatValueTextQuoted(0, '"', 4, 8, quoted, sizeof quoted);
  EXPECT_STRNE(plain, quoted) << "the quoted table escapes the double quote";

  _PLUGINCFG cfg;
  std::memset(&cfg, 0, sizeof cfg);
  EXPECT_FALSE(IsLiveWithAnyFlag(nullptr, true, true, true));
  EXPECT_FALSE(IsLiveWithAnyFlag(&cfg, true, true, true)) << "not live";
  int handle = 0;
  cfg.liveHandle = &handle;
  EXPECT_FALSE(IsLiveWithAnyFlag(&cfg, false, false, false));
  EXPECT_TRUE(IsLiveWithAnyFlag(&cfg, false, false, true));
}

TEST(ZcUIntArray, CopiesShareStorageUntilOneWrites) {
  ZcUIntArray a;
  a.Add(1);
  a.Add(2);
  ZcUIntArray b = a;
  EXPECT_TRUE(a.SharesStorageWith(b));
  b.SetAt(0, 7);
  EXPECT_FALSE(a.SharesStorageWith(b));
  EXPECT_EQ(a.GetAt(0), 1u);
  EXPECT_EQ(b.GetAt(0), 7u);
  EXPECT_EQ(b.GetAt(5), 0u) << "outside the array";
}

// A WAVE image of 100 ms of silence, 8 kHz mono 8 bit.
std::vector<uint8_t> SilenceImage() {
  const uint32_t samples = 800;
  std::vector<uint8_t> image(44 + samples, 0x80);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) image[at + size_t(k)] = uint8_t(v >> (8 * k));
  };
  auto put16 = [&](size_t at, uint16_t v) {
    image[at] = uint8_t(v);
    image[at + 1] = uint8_t(v >> 8);
  };
  std::memcpy(image.data(), "RIFF", 4);
  put32(4, uint32_t(image.size() - 8));
  std::memcpy(image.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, 8000);
  put32(28, 8000);
  put16(32, 1);
  put16(34, 8);
  std::memcpy(image.data() + 36, "data", 4);
  put32(40, samples);
  return image;
}

// Whatever the machine's audio, the call returns and leaves no file.
TEST(PlayWaveImage, EndsAndRemovesItsFile) {
  const std::vector<uint8_t> image = SilenceImage();
  for (int32_t stopFlag : {1, 0}) {
    const int32_t result = PlayWaveImage(image.data(), &stopFlag);
    if (stopFlag) {
      EXPECT_EQ(result, 1) << "a stop before playing counts as played";
    }
    const QStringList folders = QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders)
      EXPECT_FALSE(QFileInfo(QDir::tempPath() + "/" + name + "/ZqAudioTmp.wav").exists())
          << name.toStdString();
  }
  EXPECT_EQ(PlayWaveImage(nullptr, nullptr), 0);
}

}  // namespace
