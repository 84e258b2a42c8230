#include "pa/capture/PAChannelMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<quint8>;

PAChannelMap DefaultMap() {
  PAChannelMap m;
  std::memset(&m, 0xCD, sizeof m);  // stale bytes must not leak into the defaults
  m.InitDefault();
  return m;
}

// Reads a label block back into (channel, name) pairs and the title.
struct Labels {
  std::string title;
  std::vector<std::pair<int, std::string>> names;
};

Labels ParseBlock(const Bytes& block, bool hasTitle) {
  Labels out;
  const int n = block.at(1);
  size_t at = 2 + static_cast<size_t>(n);
  if (hasTitle) {
    const int t = block.at(at);
    out.title.assign(reinterpret_cast<const char*>(&block.at(at + 1)), static_cast<size_t>(t));
    at += 1 + static_cast<size_t>(t);
  }
  for (int i = 0; i < n; ++i) {
    const int l = block.at(at);
    out.names.emplace_back(
        block.at(2 + static_cast<size_t>(i)),
        std::string(reinterpret_cast<const char*>(block.data() + at + 1), static_cast<size_t>(l)));
    at += 1 + static_cast<size_t>(l);
  }
  EXPECT_EQ(at, block.size());
  return out;
}

TEST(PAChannelMap, DefaultMapLabelsEveryChannelOfSlotAByteExact) {
  PAChannelMap m = DefaultMap();
  EXPECT_EQ(m.header.threshold, 1600);
  EXPECT_EQ(m.header.slotMode, 1);
  EXPECT_EQ(m.ChannelMask(), 0xFFFFFFFFull);

  // Hand-made image: mode 0, count 32, channels 0..31, no title, then the names.
  Bytes expected = {0, 32};
  for (int i = 0; i < 32; ++i) expected.push_back(static_cast<quint8>(i));
  for (int i = 0; i < 32; ++i) {
    const std::string name = "LA I/O A" + std::to_string(i);
    expected.push_back(static_cast<quint8>(name.size()));
    expected.insert(expected.end(), name.begin(), name.end());
  }
  ASSERT_EQ(expected.size(), 376u);

  Bytes block(376, 0xEE);
  ASSERT_TRUE(m.BuildChannelNames(block.data(), 376));
  EXPECT_EQ(block, expected);
  EXPECT_EQ(m.header.Title(), QString());

  Bytes shorter(375);
  EXPECT_FALSE(m.BuildChannelNames(shorter.data(), 375));
  EXPECT_FALSE(m.WriteLabelBlock(block.data(), 1));
}

TEST(PAChannelMap, SlotBFourLinesDefault) {
  PAChannelMap m = DefaultMap();
  m.header.threshold = 2500;
  m.SetSlotDefault(true, true);
  EXPECT_EQ(m.header.threshold, 1600);
  EXPECT_EQ(m.header.slotMode, 2);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(m.map[i], i < 4 ? 40 + i : 255) << i;
  EXPECT_EQ(m.ChannelMask(), 0xFull << 40);

  Bytes block(512);
  ASSERT_TRUE(m.BuildChannelNames(block.data(), 512));
  block.resize(2 + 4 + 4 + 9 + 9 + 10 + 10);
  Labels labels = ParseBlock(block, false);
  ASSERT_EQ(labels.names.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(labels.names[static_cast<size_t>(i)].first, 40 + i);
    EXPECT_EQ(labels.names[static_cast<size_t>(i)].second, "LA I/O B" + std::to_string(8 + i));
  }

  m.SetSlotDefault(true, false);
  EXPECT_EQ(m.map[0], 32);
  EXPECT_EQ(m.map[31], 63);
  m.SetSlotDefault(false, true);  // four lines only matter in slot B
  EXPECT_EQ(m.header.slotMode, 1);
  EXPECT_EQ(m.map[31], 31);
}

TEST(PAChannelMap, SummaryTexts) {
  struct Case {
    std::vector<qint16> first;
    const char* summary;
  } cases[] = {
      {{}, "..."},
      {{255, 35, 3, 4}, "Ch[B3] Ch[A3] "},
      {{0, 1}, "Ch[A0] Ch[A1] "},
      {{255, 255, 63}, "Ch[B31] "},
  };
  for (const Case& c : cases) {
    PAChannelMap m = DefaultMap();
    for (qint16& e : m.map) e = 255;
    for (size_t i = 0; i < c.first.size(); ++i) m.map[i] = c.first[i];
    QString text;
    EXPECT_TRUE(m.SummaryText(&text));
    EXPECT_EQ(text, QString::fromLatin1(c.summary));
  }
}

TEST(PAChannelMap, AllUnusedBuildsNothingUnlessAPrefixBringsNames) {
  PAChannelMap m = DefaultMap();
  for (qint16& e : m.map) e = 255;
  Bytes block(64);
  EXPECT_FALSE(m.BuildChannelNames(block.data(), 64));

  PAChannelMap prefix = DefaultMap();
  prefix.AddName(7, QStringLiteral("CLK"));
  prefix.SetTitle(QStringLiteral("MMC"));
  ASSERT_TRUE(m.BuildChannelNames(block.data(), 64, &prefix.header));
  EXPECT_EQ(block[1], 1);
  EXPECT_EQ(block[2], 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&block[4]), 3), "MMC");
  EXPECT_EQ(m.header.Title(), QStringLiteral("MMC"));
}

TEST(PAChannelMap, NameTableStopsAt256) {
  PAChannelMap m = DefaultMap();
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(m.AddName(static_cast<qint16>(i), QStringLiteral("n")));
  EXPECT_FALSE(m.AddName(1, QStringLiteral("last")));
  EXPECT_EQ(m.header.nameCount, 256);
  EXPECT_FALSE(m.AddName(2, QStringLiteral("over")));
  EXPECT_EQ(m.header.nameCount, 256);
  EXPECT_EQ(m.header.NameAt(255), QStringLiteral("last"));

  // Appending to a full table keeps the count but takes the title.
  PAChannelMap other = DefaultMap();
  other.AddName(3, QStringLiteral("x"));
  other.SetTitle(QStringLiteral("T"));
  EXPECT_TRUE(m.AppendNames(&other.header));
  EXPECT_EQ(m.header.nameCount, 256);
  EXPECT_EQ(m.header.Title(), QStringLiteral("T"));
}

TEST(PAChannelMap, AppendNullChangesNothing) {
  PAChannelMap m = DefaultMap();
  m.AddName(5, QStringLiteral("five"));
  m.SetTitle(QStringLiteral("keep"));
  const PAChannelMap before = m;
  EXPECT_FALSE(m.AppendNames(nullptr));
  EXPECT_EQ(std::memcmp(&before, &m, sizeof m), 0);
}

TEST(PAChannelMap, TextsAreCutOnACharacterBoundary) {
  struct Case {
    QString text;
    QByteArray stored;
  } cases[] = {
      {QStringLiteral("0123456789abcdefgh"), "0123456789abcde"},
      // 14 ASCII bytes then a two-byte character: it would need bytes 15 and 16.
      {QStringLiteral("01234567890123") + QChar(0x00E9), "01234567890123"},
      {QString(5, QChar(0x4E2D)), QString(5, QChar(0x4E2D)).toUtf8()},  // 15 bytes fit
      {QString(6, QChar(0x4E2D)), QString(5, QChar(0x4E2D)).toUtf8()},
  };
  for (const Case& c : cases) {
    PAChannelMap m = DefaultMap();
    m.SetTitle(c.text);
    m.AddName(1, c.text);
    EXPECT_EQ(QByteArray(m.header.title), c.stored);
    EXPECT_EQ(QByteArray(m.header.name[0]), c.stored);
    EXPECT_FALSE(m.header.NameAt(0).contains(QChar(0xFFFD)));
  }
}

// Damaged records (counts out of range, unterminated cells, wild channels)
// and short buffers: every operation stays inside its record and buffer.
TEST(PAChannelMap, RandomRecordsAndShortBuffersStayInBounds) {
  std::mt19937 random(78);
  for (int round = 0; round < 300; ++round) {
    PAChannelMap m;
    auto* raw = reinterpret_cast<quint8*>(&m);
    for (size_t i = 0; i < sizeof m; ++i) raw[i] = static_cast<quint8>(random());
    if (round % 3 == 0) m.header.nameCount = static_cast<qint32>(random() % 300);
    const int length = static_cast<int>(random() % 2000);
    Bytes block(static_cast<size_t>(length) + 1);
    m.WriteLabelBlock(block.data(), length);
    QString text;
    m.SummaryText(&text);
    m.ChannelMask();
    PAChannelMap other;
    std::memcpy(&other, &m, sizeof m);
    m.AppendNames(&other.header);
    EXPECT_LE(m.header.nameCount, 256);
    m.AppendNames(&m.header);
    m.BuildChannelNames(block.data(), length, &other.header);
    EXPECT_LE(m.header.nameCount, 256);
  }
}

}  // namespace
