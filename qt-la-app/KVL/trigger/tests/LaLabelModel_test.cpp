// The label condition model: edits of one level in a private block copy.
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstring>

#include "trigger/level/ChannelTrigState.h"
#include "trigger/level/LaLabelModel.h"
#include "trigger/level/TrigLabelSource.h"
#include "trigger/record/LaTrigBlock.h"

namespace {

class Labels : public TrigLabelSource {
 public:
  QVector<TrigLabel> labels;
  int limit = 0;
  int TrigLabelCount() const override { return labels.size(); }
  TrigLabel TrigLabelAt(int i) const override { return labels.value(i); }
  int TrigChannelLimit() const override { return limit; }
};

LaTrigBlock DefaultBlock() {
  LaTrigBlock b;
  b.Reset();
  return b;
}

bool StripIsEmpty(const QPixmap& strip) {
  const QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return false;
  return true;
}

TEST(LaLabelModelConditions, AnEdgeOnOneChannelRemovesTheEdgeOfAnother) {
  Labels l;
  l.labels = {{"CLK", 0, {1}}, {"DATA", 0, {4}}};
  const LaTrigBlock block = DefaultBlock();
  LaLabelModel model(&l, &block, 3, false, nullptr);
  ASSERT_TRUE(model.setData(model.index(0, 2), ChTrigRising, Qt::EditRole));
  EXPECT_TRUE(model.block().maskBit(LaTrigBlock::RisingEdgeMask, 3, 1));
  ASSERT_TRUE(model.setData(model.index(1, 2), ChTrigFalling, Qt::EditRole));
  EXPECT_FALSE(model.block().maskBit(LaTrigBlock::RisingEdgeMask, 3, 1));
  EXPECT_TRUE(model.block().maskBit(LaTrigBlock::FallingEdgeMask, 3, 4));
  EXPECT_FALSE(model.block().maskBit(LaTrigBlock::FallingEdgeMask, 0, 4)) << "only the model's level";
  // Levels are not edges: a High keeps the falling edge.
  ASSERT_TRUE(model.setData(model.index(0, 2), ChTrigHigh, Qt::EditRole));
  EXPECT_TRUE(model.block().maskBit(LaTrigBlock::FallingEdgeMask, 3, 4));
  EXPECT_TRUE(model.block().maskBit(LaTrigBlock::LevelValueMask, 3, 1));
  EXPECT_TRUE(model.block().maskBit(LaTrigBlock::LevelEnableMask, 3, 1));
}

TEST(LaLabelModelConditions, HighRateLabelBelowChannelFourShowsNothingAndRefusesEdits) {
  Labels l;
  l.labels = {{"LOW", 0, {2}}, {"OK", 0, {6}}};
  const LaTrigBlock block = DefaultBlock();
  LaLabelModel model(&l, &block, 0, true, nullptr);
  const QPixmap empty = model.data(model.index(0, 2), LaLabelModel::StripRole).value<QPixmap>();
  EXPECT_EQ(empty.size(), QSize(12, 16));
  EXPECT_TRUE(StripIsEmpty(empty));
  EXPECT_FALSE(model.setData(model.index(0, 2), ChTrigHigh, Qt::EditRole));
  const QPixmap shown = model.data(model.index(1, 2), LaLabelModel::StripRole).value<QPixmap>();
  EXPECT_FALSE(StripIsEmpty(shown));
}

struct BusCase {
  QVector<int> channels;
  const char* channelText;
  const char* typed;
  const char* pattern;
};

TEST(LaLabelModelConditions, BusChannelTextAndPatterns) {
  const std::vector<BusCase> cases = {
      {{5, 6}, "A6:A5", "2", "2h"},
      {{0, 1, 2, 3}, "A3:A0", "Ah", "Ah"},
      {{0, 1, 2, 3}, "A3:A0", "10X1b", "10X1b"},
      {{9, 3, 0}, "A0,A3,A9", "5", "5h"},
  };
  for (const BusCase& c : cases) {
    Labels l;
    l.labels = {{"BUS", 1, c.channels}};
    const LaTrigBlock block = DefaultBlock();
    LaLabelModel model(&l, &block, 0, false, nullptr);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), c.channelText);
    ASSERT_TRUE(model.setData(model.index(0, 2), c.typed, Qt::EditRole)) << c.typed;
    EXPECT_EQ(model.data(model.index(0, 2), LaLabelModel::PatternRole).toString(), c.pattern) << c.typed;
  }
  // "2" on channels 5 and 6: channel 6 high, channel 5 low, both cared for.
  Labels l;
  l.labels = {{"BUS", 1, {5, 6}}};
  const LaTrigBlock block = DefaultBlock();
  LaLabelModel model(&l, &block, 0, false, nullptr);
  model.setData(model.index(0, 2), "2", Qt::EditRole);
  EXPECT_TRUE(model.block().maskBit(LaTrigBlock::LevelValueMask, 0, 6));
  EXPECT_FALSE(model.block().maskBit(LaTrigBlock::LevelValueMask, 0, 5));
  EXPECT_TRUE(model.block().maskBit(LaTrigBlock::LevelEnableMask, 0, 5));
  EXPECT_TRUE(model.block().maskBit(LaTrigBlock::LevelEnableMask, 0, 6));
}

TEST(LaLabelModelConditions, HeadersFlagsAndListedLabels) {
  Labels l;
  l.limit = 32;
  l.labels = {{"A", 0, {1}}, {"FAR", 1, {30, 40}}, {"DSO", 4, {4096}}, {"I2C", 2, {0, 1}}};
  const LaTrigBlock block = DefaultBlock();
  LaLabelModel model(&l, &block, 0, false, nullptr);
  ASSERT_EQ(model.rowCount(), 2) << "beyond the device's channels and other kinds are not listed";
  EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "I2C");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Value");
  EXPECT_FALSE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).isValid());
  EXPECT_FALSE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).isValid());
  EXPECT_EQ(int(model.flags(model.index(0, 2))), 34);
  EXPECT_EQ(int(model.flags(model.index(0, 1))), 33);
  EXPECT_FALSE(model.data(model.index(0, 2), Qt::ToolTipRole).isValid());
  EXPECT_TRUE(model.data(model.index(1, 2), Qt::ToolTipRole).toString().startsWith("Syntax:\r\n"));
  EXPECT_FALSE(model.setData(model.index(0, 2), ChTrigHigh, Qt::DisplayRole));
}

TEST(LaLabelModelBlocks, CopyLabelBlocksCopiesOnlyTheLevelsFourEntries) {
  Labels l;
  l.labels = {{"CLK", 0, {70}}};
  LaTrigBlock block = DefaultBlock();
  LaLabelModel model(&l, &block, 2, false, nullptr);
  ASSERT_TRUE(model.setData(model.index(0, 2), ChTrigEither, Qt::EditRole));
  LaTrigBlock target;
  std::memset(target.bytes, 0xA5, sizeof target.bytes);
  LaTrigBlock expected = target;
  model.CopyLabelBlocks(&target);
  for (LaTrigBlock::Mask mask : {LaTrigBlock::LevelValueMask, LaTrigBlock::LevelEnableMask,
                                 LaTrigBlock::RisingEdgeMask, LaTrigBlock::FallingEdgeMask})
    std::memcpy(expected.bytes + mask + 16 * 2, model.block().bytes + mask + 16 * 2, 16);
  EXPECT_EQ(0, std::memcmp(expected.bytes, target.bytes, sizeof target.bytes));
  EXPECT_TRUE(target.maskBit(LaTrigBlock::RisingEdgeMask, 2, 70));
  EXPECT_TRUE(target.maskBit(LaTrigBlock::FallingEdgeMask, 2, 70));
}

TEST(LaLabelModelBlocks, SetAndClearTriggerRecordReplaceTheCopy) {
  Labels l;
  l.labels = {{"CLK", 0, {3}}};
  LaTrigBlock loaded = DefaultBlock();
  loaded.setMaskBit(LaTrigBlock::LevelEnableMask, 0, 3, true);
  loaded.setMaskBit(LaTrigBlock::LevelValueMask, 0, 3, true);
  LaLabelModel model(&l, nullptr, 0, false, nullptr);
  int layouts = 0;
  QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&layouts] { ++layouts; });
  model.SetTriggerRecord(&loaded);
  EXPECT_EQ(0, std::memcmp(model.block().bytes, loaded.bytes, LaTrigBlock::kSize));
  model.ClearTriggerRecord();
  EXPECT_EQ(layouts, 2);
  const LaTrigBlock& cleared = model.block();
  EXPECT_EQ(cleared.controlWord(), 1ull << 63);
  for (int i = 80; i < 144; ++i) EXPECT_EQ(cleared.bytes[i], 0xFF) << i;
  EXPECT_FALSE(cleared.maskBit(LaTrigBlock::LevelEnableMask, 0, 3));
  EXPECT_EQ(cleared.bytes[0], 0);
  EXPECT_EQ(cleared.bytes[LaTrigBlock::kSize - 1], 0);
}

}  // namespace
