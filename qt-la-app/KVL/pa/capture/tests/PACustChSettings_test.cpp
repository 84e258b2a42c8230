#include "pa/capture/PACustChSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<quint8>;

PACustChSettings DefaultSettings() {
  PACustChSettings s;
  std::memset(&s, 0x5A, sizeof s);
  s.header.Clear();
  s.SetDefault();
  return s;
}

PALaDecoderRecord Record() {
  PALaDecoderRecord r;
  std::memset(r.bytes, 0, sizeof r.bytes);
  return r;
}

std::vector<QString> Names(const PACustChSettings& s) {
  std::vector<QString> names;
  for (int i = 0; i < s.header.Count(); ++i) names.push_back(s.header.NameAt(i));
  return names;
}

TEST(PACustChSettings, DefaultsKeepTheReservedBytes) {
  PACustChSettings s = DefaultSettings();
  EXPECT_EQ(s.header.threshold, 900);
  EXPECT_EQ(s.NandChannelMask(), (1ull << 21) - 1);
  EXPECT_EQ(QByteArray(s.ioLabel), QByteArray("I/O [A7:A0]"));
  EXPECT_EQ(QByteArray(s.partName), QByteArray("Hynix - HY27SF081G2A"));
  EXPECT_EQ(QByteArray(s.tdqsqText), QByteArray("tDQSQ : ---"));
  EXPECT_EQ(s.reserved6, 4096);
  EXPECT_EQ(s.reserved3[0], 0x5A);
  EXPECT_EQ(s.confirmed, 0x5A);
  EXPECT_EQ(s.sampleRate, 0x5A5A5A5A5A5A5A5All);
  QString summary;
  EXPECT_TRUE(s.SummaryText(&summary));
  EXPECT_EQ(summary, QStringLiteral("NAND channel"));
}

TEST(PACustChSettings, DefaultLabels) {
  PACustChSettings s = DefaultSettings();
  Bytes block(132);
  ASSERT_TRUE(s.BuildNandChannelNames(block.data(), 132));
  EXPECT_FALSE(s.BuildNandChannelNames(block.data(), 131));
  ASSERT_TRUE(s.BuildNandChannelNames(block.data(), 132));
  EXPECT_EQ(s.header.Title(), QStringLiteral("Nand Flash"));
  const std::vector<QString> expected = {"CLE",  "ALE",  "RE#",  "WE#",  "CE#",  "RB#",  "DQS",
                                         "CE2#", "RB2#", "CE3#", "RB3#", "CE4#", "RB4#", "I/O0",
                                         "I/O1", "I/O2", "I/O3", "I/O4", "I/O5", "I/O6", "I/O7"};
  EXPECT_EQ(Names(s), expected);
  EXPECT_EQ(block[1], 21);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(block[2 + static_cast<size_t>(i)], i < 13 ? 8 + i : i - 13) << i;

  s.syncStartup = 1;
  s.byteWidth = 0;
  s.wordWidth = 1;
  ASSERT_TRUE(s.BuildNandChannelNames(block.data(), 0) == false);
  std::vector<QString> sync = Names(s);
  ASSERT_EQ(sync.size(), 29u);
  EXPECT_EQ(sync[2], QStringLiteral("W/R#"));
  EXPECT_EQ(sync[3], QStringLiteral("CLK"));
  EXPECT_EQ(sync[13], QStringLiteral("DQ0"));
  EXPECT_EQ(sync[28], QStringLiteral("DQ15"));
}

TEST(PACustChSettings, DefaultDecoderRecord) {
  PACustChSettings s = DefaultSettings();
  PALaDecoderRecord r = Record();
  QString plugin, title;
  s.FillNandDecoderRecord(&r, &plugin, &title);
  EXPECT_EQ(r.Byte(0), 1);
  EXPECT_EQ(r.Word32(1), 0x4010100u);
  EXPECT_EQ(r.Word32(5), 0x443216u);
  EXPECT_EQ(r.Word32(9), 0x3801400u);
  EXPECT_EQ(r.Byte(129), 1);
  EXPECT_EQ(r.Word16(130), 7);
  EXPECT_EQ(r.Word16(390), 14);
  for (int k = 0; k < 21; ++k) EXPECT_EQ(r.Slot(k), k) << k;  // I/O 0-7, then CLE 8 .. R/B4# 20
  EXPECT_EQ(r.Slot(21), 0);
  EXPECT_EQ(plugin, QStringLiteral("Nand Flash"));
  EXPECT_EQ(title, QStringLiteral("NAND Flash"));
}

TEST(PACustChSettings, DecoderRecordWords) {
  struct Case {
    const char* what;
    void (*edit)(PACustChSettings&);
    quint32 word1, word9;
    quint16 count;
  } cases[] = {
      {"dqs and two more chips",
       [](PACustChSettings& s) {
         s.dqsUsed = 1;
         s.ce2Enabled = 1;
       },
       0x4010100, 0x3801400 | (1u << 22), 17},
      {"sync, four chips, codes",
       [](PACustChSettings& s) {
         s.syncStartup = 1;
         s.ce4Enabled = 1;
         s.treaCode = 3;
         s.tdqsqCode = 2;
         s.vendorIndex = 5;
         s.partIndex = 9;
       },
       (0x400u) | (0x30000u) | 0x4000000, 0x3801400 | 9 | (5u << 4) | (1u << 15), 19},
  };
  for (const Case& c : cases) {
    PACustChSettings s = DefaultSettings();
    c.edit(s);
    PALaDecoderRecord r = Record();
    s.FillNandDecoderRecord(&r, nullptr, nullptr);
    EXPECT_EQ(r.Word32(1), c.word1) << c.what;
    EXPECT_EQ(r.Word32(9), c.word9) << c.what;
    EXPECT_EQ(r.Word16(390), c.count) << c.what;
  }
}

// A x16 device keeps all sixteen I/O lines: the upper byte in slots 14-21,
// DQS and the further chip enables after it.
TEST(PACustChSettings, SixteenBitRecordKeepsEveryLine) {
  for (bool quick : {true, false}) {
    PACustChSettings s = DefaultSettings();
    s.byteWidth = 0;
    s.wordWidth = 1;
    s.quickSetup = quick ? 1 : 0;
    s.io0Channel = 32;
    for (int i = 0; i < 16; ++i) s.ioChannel[i] = 40 + i;
    for (int i = 0; i < 13; ++i) *s.ControlChannel(i) = 20 + i;
    PALaDecoderRecord r = Record();
    s.FillNandDecoderRecord(&r, nullptr, nullptr);
    const int io0 = quick ? 32 : 40;
    for (int k = 0; k < 8; ++k) EXPECT_EQ(r.Slot(k), io0 + k);
    for (int k = 8; k < 14; ++k) EXPECT_EQ(r.Slot(k), 20 + k - 8);         // CLE .. R/B#
    for (int k = 14; k < 22; ++k) EXPECT_EQ(r.Slot(k), io0 + 8 + k - 14);  // I/O8 .. I/O15
    for (int k = 22; k < 29; ++k) EXPECT_EQ(r.Slot(k), 26 + k - 22);       // DQS, CE2# .. R/B4#
    EXPECT_EQ(r.Word16(390), 22);
    EXPECT_EQ(r.Word32(9), 0x3801800u);
  }
}

TEST(PACustChSettings, RandomRecordsAndShortBuffersStayInBounds) {
  std::mt19937 random(121);
  for (int round = 0; round < 200; ++round) {
    PACustChSettings s;
    auto* raw = reinterpret_cast<quint8*>(&s);
    for (size_t i = 0; i < sizeof s; ++i) raw[i] = static_cast<quint8>(random());
    const int length = static_cast<int>(random() % 300);
    Bytes block(static_cast<size_t>(length) + 1);
    s.NandChannelMask();
    PACustChSettings prefix = s;
    s.BuildNandChannelNames(block.data(), length, round % 2 ? &prefix.header : nullptr);
    PALaDecoderRecord r = Record();
    s.FillNandDecoderRecord(&r, nullptr, nullptr);
    EXPECT_LE(s.header.nameCount, 256);
  }
}

}  // namespace
