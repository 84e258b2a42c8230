#include "pa/capture/PASignalMap.h"
#include "pa/capture/PAChannelSet.h"
#include "pa/capture/PASignalDefaultTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<quint8>;

PASignalMap FilledMap() {
  PASignalMap m;
  std::memset(&m, 0x11, sizeof m);
  m.header.Clear();
  for (int i = 0; i < PASignalMap::kSignals; ++i) m.map[i] = static_cast<qint16>(i);
  return m;
}

PASignalMap OnlySignals(std::initializer_list<std::pair<int, int>> wired) {
  PASignalMap m;
  m.Init();
  for (const auto& w : wired) m.map[w.first] = static_cast<qint16>(w.second);
  return m;
}

PALaDecoderRecord Record() {
  PALaDecoderRecord r;
  std::memset(r.bytes, 0xAB, sizeof r.bytes);
  return r;
}

TEST(PASignalMap, EmmcDefaultLeavesNoStaleEntry) {
  PASignalMap m = FilledMap();
  m.SetEmmcDefault();
  const int expected[PASignalMap::kSignals] = {39,  55,  48,  53,  54,  38,  49,  50,  51,
                                               52,  36,  255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255, 255};
  for (int i = 0; i < PASignalMap::kSignals; ++i) EXPECT_EQ(m.map[i], expected[i]) << i;
  EXPECT_EQ(m.header.threshold, 1600);
  EXPECT_EQ(m.header.nameCount, 0);  // labels untouched
}

TEST(PASignalMap, SignalNames) {
  EXPECT_EQ(EmmcSignalName(0), QStringLiteral("CLK"));
  EXPECT_EQ(EmmcSignalName(9), QStringLiteral("DAT7"));
  EXPECT_EQ(EmmcSignalName(10), QStringLiteral("DS"));
  EXPECT_EQ(EmmcSignalName(20), QStringLiteral("RST_n"));
  for (int i : {11, 15, 19, 21, 26, -1, 100}) EXPECT_TRUE(EmmcSignalName(i).isEmpty()) << i;
  EXPECT_EQ(SdSignalName(5), QStringLiteral("DAT3"));
  EXPECT_TRUE(SdSignalName(6).isEmpty());
  EXPECT_EQ(CustomChannelText(true), QStringLiteral("MMC channel"));
  EXPECT_EQ(CustomChannelText(false), QStringLiteral("SD channel"));
}

TEST(PASignalMap, EmmcLabelBlock) {
  PASignalMap m;
  m.Init();
  m.SetEmmcDefault();
  m.map[15] = 20;  // the second channel group has no names, so no label
  Bytes block(68);
  ASSERT_TRUE(m.BuildEmmcLabels(block.data(), 68));
  EXPECT_FALSE(m.BuildEmmcLabels(block.data(), 67));
  ASSERT_TRUE(m.BuildEmmcLabels(block.data(), 68));
  const Bytes head = {0, 11, 39, 55, 48, 53, 54, 38, 49, 50, 51, 52, 36, 3, 'M', 'M', 'C', 3, 'C', 'L', 'K'};
  EXPECT_EQ(Bytes(block.begin(), block.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&block[66]), 2), "DS");

  PASignalMap clkCmd = OnlySignals({{0, 1}, {1, 2}});
  ASSERT_TRUE(clkCmd.BuildEmmcLabels(block.data(), 68));
  EXPECT_EQ(block[1], 2);
  EXPECT_EQ(clkCmd.header.NameAt(0), QStringLiteral("CLK"));
  EXPECT_EQ(clkCmd.header.NameAt(1), QStringLiteral("CMD"));
}

TEST(PASignalMap, EmmcCommandRecord) {
  PASignalMap m;
  m.Init();
  m.SetEmmcDefault();
  PALaDecoderRecord r = Record();
  QString plugin, title;
  m.BuildEmmcDecoder(&r, &plugin, &title, true);
  EXPECT_EQ(r.Byte(0), 1);
  EXPECT_EQ(r.Word32(1), 0x02000000u);
  EXPECT_EQ(r.Word32(5), 0x9DB91538u);
  EXPECT_EQ(r.Word32(9), 0x1062u);
  EXPECT_EQ(r.Byte(129), 1);
  EXPECT_EQ(r.Word16(130), 1);
  EXPECT_EQ(r.Slot(0), 39);
  EXPECT_EQ(r.Slot(1), 55);
  EXPECT_EQ(r.Word16(390), 2);
  EXPECT_EQ(plugin, QStringLiteral("MMC"));
  EXPECT_EQ(title, QStringLiteral("eMMC CMD"));
}

TEST(PASignalMap, EmmcDataRecordVariants) {
  struct Case {
    const char* what;
    PASignalMap map;
    quint32 word1, word9;
    quint16 variant, count;
  } cases[] = {
      {"CLK and CMD", OnlySignals({{0, 1}, {1, 2}}), (2u << 24) | 0x20000, 0x62, 7, 0},
      {"two DAT", OnlySignals({{0, 1}, {1, 2}, {2, 3}, {3, 4}}), (4u << 24) | 0x20000, 0x62, 11, 2},
      {"four DAT", OnlySignals({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}), (6u << 24) | 0x20000, 0x62,
       3, 4},
      {"one DAT", OnlySignals({{0, 1}, {2, 3}}), (2u << 24) | 0x20000, 0x62, 3, 1},
      {"with DS", OnlySignals({{0, 1}, {1, 2}, {10, 9}}), (3u << 24) | 0x20000, 0x162, 7, 0},
  };
  for (Case& c : cases) {
    PALaDecoderRecord r = Record();
    QString title;
    c.map.BuildEmmcDecoder(&r, nullptr, &title, false);
    EXPECT_EQ(r.Word32(1), c.word1) << c.what;
    EXPECT_EQ(r.Word32(5), 0x9DB91538u) << c.what;
    EXPECT_EQ(r.Word32(9), c.word9) << c.what;
    EXPECT_EQ(r.Word16(130), c.variant) << c.what;
    EXPECT_EQ(r.Word16(390), c.count) << c.what;
    for (int i = 0; i < PASignalMap::kSignals; ++i) EXPECT_EQ(r.Slot(i), c.map.map[i]) << c.what << i;
    EXPECT_EQ(title, QStringLiteral("eMMC Data"));
  }
  PASignalMap eight;
  eight.Init();
  eight.SetEmmcDefault();
  PALaDecoderRecord r = Record();
  eight.BuildEmmcDecoder(&r, nullptr, nullptr, false);
  EXPECT_EQ(r.Word16(130), 3);
  EXPECT_EQ(r.Word32(1), (11u << 24) | 0x20000);
  EXPECT_EQ(r.Word32(9), 0x162u);
}

TEST(PASignalMap, SdDefaultLabelsAndRecords) {
  PASignalMap m = FilledMap();
  m.SetSdDefault();
  const int wired[6] = {50, 51, 48, 49, 53, 52};
  for (int i = 0; i < PASignalMap::kSignals; ++i) EXPECT_EQ(m.map[i], i < 6 ? wired[i] : 255) << i;
  Bytes block(41);
  ASSERT_TRUE(m.BuildSdLabels(block.data(), 41));
  EXPECT_FALSE(m.BuildSdLabels(block.data(), 40));
  ASSERT_TRUE(m.BuildSdLabels(block.data(), 41));
  const Bytes expected = {0,   6,   50,  51, 48,  49,  53,  52,  4,   'S', 'D', 'I', 'O', 3,
                          'C', 'L', 'K', 3,  'C', 'M', 'D', 4,   'D', 'A', 'T', '0', 4,   'D',
                          'A', 'T', '1', 4,  'D', 'A', 'T', '2', 4,   'D', 'A', 'T', '3'};
  EXPECT_EQ(block, expected);

  PALaDecoderRecord r = Record();
  QString plugin, title;
  m.BuildSdDecoder(&r, &plugin, &title, false);
  EXPECT_EQ(r.Word16(188), 6);
  EXPECT_EQ(r.Word16(390), 6);
  EXPECT_EQ(r.Word16(130), 3);
  EXPECT_EQ(r.Word32(1), 0x20000u);
  EXPECT_EQ(r.Word32(9), 0x62u);
  EXPECT_EQ(plugin, QStringLiteral("SDIO"));
  EXPECT_EQ(title, QStringLiteral("SD DAT"));

  PASignalMap twoData = OnlySignals({{0, 50}, {1, 51}, {2, 48}, {3, 49}});
  twoData.BuildSdDecoder(&r, nullptr, nullptr, false);
  EXPECT_EQ(r.Word16(130), 11);

  m.BuildSdDecoder(&r, &plugin, &title, true);
  EXPECT_EQ(r.Slot(0), 50);
  EXPECT_EQ(r.Slot(1), 51);
  EXPECT_EQ(r.Word32(1), 0u);
  EXPECT_EQ(r.Word32(9), 0x1062u);
  EXPECT_EQ(r.Word16(188), 2);
  EXPECT_EQ(r.Word16(390), 2);
  EXPECT_EQ(title, QStringLiteral("SD CMD"));
}

TEST(PAChannelSet, ThresholdAndMaskFollowTheSource) {
  PAChannelSet set;
  set.Init();
  set.probe.SetEmmcDefault();
  set.slotB.SetSlotDefault(true, true);
  EXPECT_EQ(set.Threshold(), 1600);
  set.SetThreshold(1200);
  EXPECT_EQ(set.probe.header.threshold, 1200);
  EXPECT_EQ(set.ChannelMask(), set.probe.ChannelMask());
  set.source = PAChannelSet::kSlotA;
  EXPECT_EQ(set.Threshold(), 1600);
  EXPECT_EQ(set.ChannelMask(), 0xFFFFFFFFull);
  set.SetThreshold(-500);
  EXPECT_EQ(set.slotA.header.threshold, -500);
  for (qint32 source : {2, 3}) {
    set.source = source;
    set.SetThreshold(static_cast<qint16>(700 + source));
    EXPECT_EQ(set.slotB.header.threshold, 700 + source);
    EXPECT_EQ(set.Threshold(), 700 + source);
    EXPECT_EQ(set.ChannelMask(), 0xFull << 40);
  }
}

TEST(PASignalMap, RandomRecordsAndShortBuffersStayInBounds) {
  std::mt19937 random(135);
  for (int round = 0; round < 300; ++round) {
    PASignalMap m;
    auto* raw = reinterpret_cast<quint8*>(&m);
    for (size_t i = 0; i < sizeof m; ++i) raw[i] = static_cast<quint8>(random());
    const int length = static_cast<int>(random() % 400);
    Bytes block(static_cast<size_t>(length) + 1);
    PASignalMap prefix = m;
    m.ChannelMask();
    m.BuildEmmcLabels(block.data(), length, round % 2 ? &prefix.header : nullptr);
    m.BuildSdLabels(block.data(), length, round % 2 ? nullptr : &prefix.header);
    PALaDecoderRecord r = Record();
    m.BuildEmmcDecoder(&r, nullptr, nullptr, round % 2 == 0);
    m.BuildSdDecoder(&r, nullptr, nullptr, round % 2 == 1);
    EXPECT_LE(m.header.nameCount, 256);
  }
}

}  // namespace
