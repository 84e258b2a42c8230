#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ClauseTestClauses.h"
#include "trigger/record/ClauseCompiler.h"
#include "trigger/record/ClauseSampleFile.h"
#include "trigger/record/LeBytes.h"

using namespace ClauseTest;

namespace {

struct Compiled {
  bool ok = false;
  QString error;
  ClauseTrigImage image;
  uint64_t U64(int at) const { return LeBytes::Get64(image.bytes + at); }
  uint32_t U32(int at) const { return LeBytes::Get32(image.bytes + at); }
  uint16_t U16(int at) const { return LeBytes::Get16(image.bytes + at); }
  uint32_t U24(int at) const {
    return image.bytes[at] | (image.bytes[at + 1] << 8) | (image.bytes[at + 2] << 16);
  }
};

Compiled Compile(const QByteArray& data, uint64_t rate = 200000000, bool highRate = false) {
  Compiled c;
  ChannelEventAllocator allocator(Labels());
  c.ok = ClauseCompiler::CompileImage(reinterpret_cast<const uint8_t*>(data.constData()),
                                      uint32_t(data.size()), &c.image, rate, allocator, highRate, &c.error);
  return c;
}

Compiled Compile(const ClauseSettingData& d, uint64_t rate = 200000000, bool highRate = false) {
  return Compile(d.Serialize(), rate, highRate);
}

}  // namespace

TEST(ClauseTrigImage, ClearAndCopy) {
  ClauseTrigImage image;
  std::memset(image.bytes, 0x5A, sizeof image.bytes);
  ClearClauseImage(&image);
  for (uint32_t i = 0; i < ClauseTrigImage::kSize; ++i) ASSERT_EQ(image.bytes[i], i == 39 ? 0x80 : 0) << i;
  uint32_t length = 0;
  std::unique_ptr<uint8_t[]> blob(CopyClauseImageBlob(&image, &length));
  EXPECT_EQ(length, 2568u);
  EXPECT_EQ(std::memcmp(blob.get(), image.bytes, length), 0);
}

TEST(ClauseCompiler, FirstSampleAsWorkedOut) {
  const auto samples = ClauseSampleFile::BuiltInSamples();
  const Compiled c = Compile(samples[0].data);
  ASSERT_TRUE(c.ok) << c.error.toStdString();
  EXPECT_EQ(c.image.bytes[39], 0x80);
  EXPECT_EQ(c.image.bytes[50], 0xF9);
  EXPECT_EQ(c.U32(1528 + 528), 1u);  // rising mask of comparator 0
  EXPECT_EQ(c.image.bytes[64], 1);   // term 0 = comparator 0
  EXPECT_EQ(c.U64(640), 1u);
  EXPECT_EQ(c.U64(1152), 1u);
  EXPECT_EQ(c.U16(1208), 1);
  EXPECT_EQ(c.U64(1336), 1u);
  EXPECT_EQ(c.image.bytes[51], 0);  // a count of one is no requirement
  for (int i = 55; i < 64; ++i) EXPECT_EQ(c.image.bytes[i], 0xFF) << i;
  for (int i = 1504; i < 1512; ++i) EXPECT_EQ(c.image.bytes[i], 0xFF) << i;
  // Unused branch slots stay in their state.
  EXPECT_EQ(c.U16(1208 + 2), 1);
  EXPECT_EQ(c.U16(1208 + 8 * 3), 1 << 3);
  // Timers of 100 ns at 200 MHz: 20 periods, stored less 12.
  EXPECT_EQ(c.U32(1512), 8u);
}

TEST(ClauseCompiler, AllSamplesCompile) {
  for (const auto& s : ClauseSampleFile::BuiltInSamples()) {
    const Compiled c = Compile(s.data);
    EXPECT_TRUE(c.ok) << s.name.constData() << ": " << c.error.toStdString();
  }
}

TEST(ClauseCompiler, TermsAndBranchSets) {
  ClauseSettingData d;
  AddState(d, {{Branch(), {Edge("CH-00", 0), Edge("CH-01", 0), Edge("CH-02", 0, 1)}},
               {Branch(1, 0), {Edge("CH-00", 0), Edge("CH-01", 0)}},
               {Branch(2, 0), {ClauseConditionRecord()}}});
  const Compiled c = Compile(d);
  ASSERT_TRUE(c.ok);
  // a AND b OR c: terms {0,1} and {2}; the ELSE IF reuses the first.
  EXPECT_EQ(c.image.bytes[64], 0x03);
  EXPECT_EQ(c.image.bytes[64 + 9], 0x04);
  EXPECT_EQ(c.image.bytes[64 + 18], 0);
  EXPECT_EQ(c.U64(640), 3u);
  EXPECT_EQ(c.U64(640 + 8), 1u);
  EXPECT_EQ(c.U64(640 + 16), 0u);  // "Anything" alone has no term
  EXPECT_EQ(c.U64(1152), 3u);
  EXPECT_EQ(c.U16(1208 + 2), 1);  // goto state 0
}

TEST(ClauseCompiler, OccurrenceAndTimers) {
  struct Case {
    const char* what;
    double occurrence;
    bool time;
    uint64_t rate;
    uint32_t stored;
    bool isTime;
  } const cases[] = {
      {"Occur 10", 10, false, 200000000, 9, false},
      {"Present > 1 us at 100 MHz", 1000, true, 100000000, 100, true},
      {"Present > 0 still a requirement", 0, true, 100000000, 0, true},
  };
  for (const Case& k : cases) {
    ClauseSettingData d;
    AddState(d, {{Branch(), {Edge("CH-00", 0)}}});
    AddState(d, {{Branch(), {Edge("CH-01", 0)}}});
    d.branches[1].occurrence = k.occurrence;
    d.branches[1].occurrenceFlags = k.time ? 1 : 0;
    const Compiled c = Compile(d, k.rate);
    ASSERT_TRUE(c.ok) << k.what;
    EXPECT_EQ(c.U16(51), 1 << 1) << k.what;
    EXPECT_EQ(c.U16(53), k.isTime ? 1 << 1 : 0) << k.what;
    EXPECT_EQ(c.U24(1160 + 3), k.stored) << k.what;
  }

  ClauseSettingData d;
  AddState(d, {{Branch(), {Resource(0), Resource(1, 1)}}});
  d.resources.flags = 0x03;  // 0 and 1 are timers, 2 and 3 counters
  d.resources.values[0] = 100;
  d.resources.values[1] = 50;
  d.resources.values[2] = 0x1234567890ull;
  const Compiled c = Compile(d);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.U32(1512), 8u);
  EXPECT_EQ(c.U32(1516), 0u);
  EXPECT_EQ(c.U32(1520), 0x34567890u);
  EXPECT_EQ(c.image.bytes[64 + 8], 0x01);  // timer 0 is term bit 64
  EXPECT_EQ(c.image.bytes[64 + 9 + 8], 0x02);
  EXPECT_EQ(c.image.bytes[50], 0x3F);
}

TEST(ClauseCompiler, OccurrenceOfStatesPastSixteenIsIgnored) {
  ClauseSettingData d;
  for (int s = 0; s < 18; ++s) AddState(d, {{Branch(), {Edge("CH-00", 0)}}});
  for (auto& b : d.branches) b.occurrence = 5;
  const Compiled c = Compile(d);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.U16(51), 0xFFFF);
  EXPECT_EQ(c.U24(1160 + 3 * 15), 4u);
  EXPECT_EQ(c.U16(1208), 1 << 1);  // next-state table right after stays intact
  EXPECT_EQ(c.U16(1208 + 8 * 15), 1 << 15);
}

TEST(ClauseCompiler, NextStatesAndActions) {
  ClauseSettingData d;
  AddState(d, {{Branch(0, ClauseNext::kAuto, ClauseAction::kResetOrClear << 4), {Edge("CH-00", 0)}},
               {Branch(1, ClauseNext::kSetTriggered, ClauseAction::kResumeStore), {Edge("CH-01", 0)}},
               {Branch(1, 2, ClauseAction::kStopStore | (ClauseAction::kStopOrDecrease << 12)),
                {Edge("CH-02", 0)}},
               {Branch(1, 31, ClauseAction::kStartOrIncrease), {Edge("CH-03", 0)}}});
  for (int s = 1; s < 16; ++s) AddState(d, {{Branch(0, ClauseNext::kGotoNext), {Edge("CH-00", 0)}}});
  const Compiled c = Compile(d);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.U16(1208), 1 << 1);  // Auto in an earlier state: next
  EXPECT_EQ(c.U16(1210), 1);       // Set Triggered
  EXPECT_EQ(c.U16(1212), 1 << 2);
  EXPECT_EQ(c.U16(1214), 0);                 // codes 16..31 name no state
  EXPECT_EQ(c.U16(1208 + 8 * 15), 1 << 15);  // Goto Next in state 15
  EXPECT_EQ(c.U64(1336), 1u << 1);
  EXPECT_EQ(c.U64(1344), 0x6u);
  EXPECT_EQ(c.U64(1352), 0x2u);
  EXPECT_EQ(c.U64(1360 + 24), 1u);            // clear counter 1 by branch 0
  EXPECT_EQ(c.U64(1360 + 72 + 16), 1u << 2);  // decrease counter 3 by branch 2
  EXPECT_EQ(c.U64(1368), 1u << 3);            // start timer 0 by branch 3
}

TEST(ClauseCompiler, ClausesThatDoNotFitAreRefused) {
  auto edges = [](int count, int firstChannel) {
    ClauseSettingData d;
    QVector<ClauseConditionRecord> conds;
    for (int i = 0; i < count; ++i) conds.append(Edge(Labels()[firstChannel + i].name.constData(), 0, 1));
    AddState(d, {{Branch(), conds}});
    return d;
  };
  EXPECT_TRUE(Compile(edges(16, 0)).ok);
  EXPECT_FALSE(Compile(edges(17, 0)).ok);
  EXPECT_TRUE(Compile(edges(1, 32), 200000000).ok);
  EXPECT_FALSE(Compile(edges(1, 32), 2000000000).ok);  // pod B has no slots at 2 GHz
  EXPECT_TRUE(Compile(edges(1, 4), 2000000000, true).ok);
  EXPECT_FALSE(Compile(edges(1, 36), 2000000000, true).ok);

  // 65 distinct terms from 16 comparators: each edge ANDed with each of
  // the four timers, and one edge alone.
  ClauseSettingData many;
  QVector<ClauseConditionRecord> conds;
  for (int i = 0; i < 65; ++i) {
    conds.append(Edge(Labels()[i % 16].name.constData(), 0, 1));
    if (i < 64) conds.append(Resource(i / 16));
  }
  AddState(many, {{Branch(), conds}});
  const Compiled tooMany = Compile(many);
  EXPECT_FALSE(tooMany.ok);
  EXPECT_TRUE(tooMany.error.contains("64")) << tooMany.error.toStdString();

  ClauseSettingData d = edges(1, 0);
  QByteArray bytes = d.Serialize();
  LeBytes::Put32(reinterpret_cast<uint8_t*>(bytes.data()) + 56, 2);  // state claims two branches
  EXPECT_FALSE(Compile(bytes).ok);
  EXPECT_FALSE(Compile(bytes.left(55)).ok);
  EXPECT_FALSE(Compile(QByteArray()).ok);
}
