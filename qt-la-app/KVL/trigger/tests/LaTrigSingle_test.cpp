#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstring>

#include "trigger/level/LaChannelTrigger.h"
#include "trigger/level/LaLabelModel.h"
#include "trigger/level/LaTrigButton.h"
#include "trigger/level/LaTrigSingle.h"
#include "trigger/level/ZqHorTabWidget.h"

namespace {

class FixedLabels : public TrigLabelSource {
 public:
  QVector<TrigLabel> labels;
  int TrigLabelCount() const override { return labels.size(); }
  TrigLabel TrigLabelAt(int i) const override { return labels.value(i); }
  int TrigChannelLimit() const override { return 0; }
};

struct Page {
  LaTrigRecord record;
  TrigPageSettings settings;
  FixedLabels labels;
  std::unique_ptr<LaTrigSingle> page;

  Page(int channels, bool highRate = false) {
    record.ResetDefault();
    std::memset(settings.bytes, 0, sizeof settings.bytes);
    labels.labels = {{"CLK", 0, {0}}, {"DATA", 1, {5, 6}}, {"EN", 0, {40}}};
    page = std::make_unique<LaTrigSingle>(&record, channels, highRate, nullptr);
    page->SetLabelSource(&labels);
    page->SetSampleRate(100000000);
    page->SetHighRateMode(highRate);
    LaTrigBlock block;
    std::memcpy(block.bytes, record.block(), LaTrigBlock::kSize);
    page->LoadTrigBlock(&block);
    page->LoadPageSettings(&settings);
  }
  QTabWidget* tabs() { return page->findChild<QTabWidget*>("tbSelectType"); }
  void click(const char* name) { QTest::mouseClick(page->findChild<QWidget*>(name), Qt::LeftButton); }
  LaTrigBlock block() {
    LaTrigBlock b;
    page->GetTrigBlock(&b);
    return b;
  }
};

void Choose(LaChannelTrigger* w, int i, int state) {
  QTest::mouseClick(w->button(i), Qt::LeftButton);
  w->stateMenu()->actions().at(state)->trigger();
  w->stateMenu()->hide();
}

}  // namespace

TEST(LaTrigSingle, PodTabsByChannelCount) {
  struct Case {
    int channels;
    bool high;
    std::vector<std::string> titles;
    std::vector<int> counts;
  };
  const Case cases[] = {
      {64, false, {"POD A", "POD B"}, {32, 32}},
      {40, false, {"POD A", "POD B"}, {32, 8}},
      {128, false, {"POD A", "POD B", "POD C", "POD D"}, {32, 32, 32, 32}},
      {64, true, {"POD B"}, {32}},
      {32, false, {}, {32}},
  };
  for (const Case& c : cases) {
    Page p(c.channels, c.high);
    ZqHorTabWidget* tabs = p.page->podTabs();
    if (c.titles.empty()) {
      EXPECT_EQ(nullptr, tabs) << c.channels;
    } else {
      ASSERT_NE(nullptr, tabs) << c.channels;
      ASSERT_EQ(int(c.titles.size()), tabs->count());
      for (size_t i = 0; i < c.titles.size(); ++i) EXPECT_EQ(c.titles[i], tabs->title(int(i)).toStdString());
    }
    for (size_t i = 0; i < c.counts.size(); ++i)
      EXPECT_EQ(c.counts[i], p.page->podWidget(int(i))->count()) << c.channels << " pod " << i;
  }
}

TEST(LaTrigSingle, HighRatePodBButtonsMapFromBitZero) {
  Page p(64, true);
  LaChannelTrigger* pod = p.page->podWidget(0);
  EXPECT_FALSE(pod->button(3)->isEnabled());
  EXPECT_EQ("B4", pod->button(4)->text().toStdString());
  pod->setButtonState(4, ChTrigHigh);
  pod->setButtonState(31, ChTrigLow);
  p.click("bnOK");
  const LaTrigBlock b = p.block();
  EXPECT_TRUE(b.maskBit(LaTrigBlock::LevelValueMask, 0, 0));
  EXPECT_TRUE(b.maskBit(LaTrigBlock::LevelEnableMask, 0, 27));
  EXPECT_EQ((QList<int>{0, 27}), p.page->triggerChannels());
}

TEST(LaTrigSingle, OkWithEveryChannelAnyGivesTheBareLevel) {
  Page p(64);
  p.page->podWidget(1)->setButtonState(3, ChTrigHigh);
  p.click("bnDefault");
  p.click("bnOK");
  EXPECT_EQ(QDialog::Accepted, p.page->result());
  const LaTrigBlock b = p.block();
  LaTrigBlock expected;
  expected.Reset();
  expected.setWord16(48, 1);
  expected.setWord16(146, 1);
  expected.setWord16(150, 1);
  EXPECT_EQ(0, std::memcmp(expected.bytes, b.bytes, LaTrigBlock::kSize));
  EXPECT_EQ(uint64_t(1) << 63, b.controlWord());
  EXPECT_TRUE(p.page->triggerChannels().isEmpty());
  EXPECT_EQ(0u, p.page->triggerDelay());
  EXPECT_EQ(0, p.settings.bytes[0]);
}

TEST(LaTrigSingle, EdgeOnOnePodClearsTheOthers) {
  Page p(64);
  p.page->show();
  Choose(p.page->podWidget(0), 2, ChTrigRising);
  p.page->podTabs()->SetCurrentTab(1);
  Choose(p.page->podWidget(1), 9, ChTrigFalling);
  EXPECT_EQ(ChTrigAny, p.page->podWidget(0)->buttonState(2));
  EXPECT_EQ(ChTrigFalling, p.page->podWidget(1)->buttonState(9));
  p.click("bnOK");
  EXPECT_EQ((QList<int>{41}), p.page->triggerChannels());
}

TEST(LaTrigSingle, LabelTabOwnsTheMasksOnOk) {
  Page p(64);
  p.tabs()->setCurrentIndex(1);
  p.page->podWidget(0)->setButtonState(1, ChTrigHigh);  // ignored: the Label tab is current at OK
  LaLabelModel* model = p.page->labelModel();
  ASSERT_EQ(3, model->rowCount());
  EXPECT_EQ("A6:A5", model->data(model->index(1, 1), Qt::DisplayRole).toString().toStdString());
  ASSERT_TRUE(model->setData(model->index(1, 2), "2", Qt::EditRole));
  EXPECT_EQ("2h", model->data(model->index(1, 2), LaLabelModel::PatternRole).toString().toStdString());
  ASSERT_TRUE(model->setData(model->index(2, 2), ChTrigRising, Qt::EditRole));
  p.click("bnOK");
  const LaTrigBlock b = p.block();
  EXPECT_TRUE(b.maskBit(LaTrigBlock::LevelValueMask, 0, 6));
  EXPECT_FALSE(b.maskBit(LaTrigBlock::LevelValueMask, 0, 5));
  EXPECT_TRUE(b.maskBit(LaTrigBlock::LevelEnableMask, 0, 5));
  EXPECT_TRUE(b.maskBit(LaTrigBlock::RisingEdgeMask, 0, 40));
  EXPECT_FALSE(b.maskBit(LaTrigBlock::LevelEnableMask, 0, 1));
  EXPECT_EQ(1, p.settings.bytes[0]);
  EXPECT_EQ((QList<int>{5, 6, 40}), p.page->triggerChannels());
}

TEST(LaTrigSingle, SwitchingTabsCarriesTheLevelAndResetsTheRest) {
  Page p(64);
  LaTrigBlock loaded;
  loaded.Reset();
  loaded.setMaskBit(LaTrigBlock::LevelEnableMask, 3, 9, true);  // level 3
  loaded.setWord16(148, 0x7);
  loaded.setMaskBit(LaTrigBlock::RisingEdgeMask, 0, 0, true);
  loaded.setMaskBit(LaTrigBlock::RisingEdgeMask, 0, 33, true);
  p.page->LoadTrigBlock(&loaded);
  EXPECT_EQ(ChTrigRising, p.page->podWidget(0)->buttonState(0));
  EXPECT_EQ(ChTrigRising, p.page->podWidget(1)->buttonState(1)) << "two stored edges both show";
  p.page->podWidget(0)->setButtonState(5, ChTrigLow);

  p.tabs()->setCurrentIndex(1);
  p.tabs()->setCurrentIndex(0);
  EXPECT_EQ(ChTrigLow, p.page->podWidget(0)->buttonState(5));
  EXPECT_EQ(ChTrigRising, p.page->podWidget(1)->buttonState(1));
  const LaTrigBlock b = p.block();
  EXPECT_FALSE(b.maskBit(LaTrigBlock::LevelEnableMask, 3, 9)) << "other levels reset by the switch";
  EXPECT_EQ(0, b.word16(148));
}

TEST(LaTrigSingle, PassCountRangeAndRecord) {
  Page p(32);
  auto* spin = p.page->findChild<QSpinBox*>("spPassCount");
  spin->setValue(1048575);
  EXPECT_EQ(1048575, spin->value());
  spin->setValue(1048576);
  EXPECT_EQ(1048575, spin->value());
  p.click("bnOK");
  EXPECT_EQ(1048575, p.record.passCount());
  EXPECT_EQ(1048575, p.page->passCount());
}

TEST(LaTrigSingle, StoredTabIsRestoredAndReturnDoesNotClose) {
  Page p(32);
  p.settings.bytes[0] = 1;
  p.page->LoadPageSettings(&p.settings);
  EXPECT_EQ(1, p.tabs()->currentIndex());
  p.settings.bytes[0] = 7;
  p.page->LoadPageSettings(&p.settings);
  EXPECT_EQ(1, p.tabs()->currentIndex()) << "an invalid stored tab is ignored";

  p.page->show();
  QTest::keyClick(p.page.get(), Qt::Key_Return);
  QTest::keyClick(p.page.get(), Qt::Key_Escape);
  EXPECT_TRUE(p.page->isVisible());
  p.click("bnCancel");
  EXPECT_EQ(QDialog::Rejected, p.page->result());
  EXPECT_EQ(0, p.record.passCount());
}

TEST(LaTrigSingle, OffScreenPageGivesItsBlockWithoutOk) {
  LaTrigRecord record;
  record.ResetDefault();
  LaTrigBlock stored;
  stored.Reset();
  stored.setMaskBit(LaTrigBlock::FallingEdgeMask, 0, 12, true);
  std::memcpy(record.block(), stored.bytes, LaTrigBlock::kSize);
  LaTrigSingle page(&record, 64, false, nullptr);
  FixedLabels labels;
  page.SetLabelSource(&labels);
  LaTrigBlock block;
  std::memcpy(block.bytes, record.block(), LaTrigBlock::kSize);
  page.LoadTrigBlock(&block);
  LaTrigBlock out;
  page.GetTrigBlock(&out);
  EXPECT_EQ(0, std::memcmp(stored.bytes, out.bytes, LaTrigBlock::kSize));
}

TEST(LaLabelModel, EditsThroughTheTableAndHighRateShift) {
  Page p(64);
  p.page->show();
  p.tabs()->setCurrentIndex(1);
  auto* view = p.page->findChild<QTableView*>("tbLabelSetting");
  LaLabelModel* model = p.page->labelModel();
  const QRect cell = view->visualRect(model->index(0, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  auto* menu = view->findChild<QMenu*>();
  ASSERT_NE(nullptr, menu) << "a one-channel label edits through the state menu";
  menu->actions().at(ChTrigFalling)->trigger();
  EXPECT_TRUE(model->block().maskBit(LaTrigBlock::FallingEdgeMask, 0, 0));
  EXPECT_EQ("Label", model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  EXPECT_FALSE(model->headerData(3, Qt::Horizontal, Qt::DisplayRole).isValid());
  EXPECT_FALSE(model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
  ASSERT_TRUE(model->setData(model->index(2, 2), ChTrigRising, Qt::EditRole));
  EXPECT_FALSE(model->block().maskBit(LaTrigBlock::FallingEdgeMask, 0, 0)) << "one edge per level";

  FixedLabels labels;
  labels.labels = {{"LOW", 0, {2}}, {"HIGH", 0, {6}}};
  LaTrigBlock block;
  block.Reset();
  LaLabelModel high(&labels, &block, 0, true, nullptr);
  EXPECT_FALSE(high.setData(high.index(0, 2), ChTrigHigh, Qt::EditRole)) << "channel 2 has no high-rate bit";
  EXPECT_TRUE(high.setData(high.index(1, 2), ChTrigHigh, Qt::EditRole));
  EXPECT_TRUE(high.block().maskBit(LaTrigBlock::LevelValueMask, 0, 2)) << "channel 6 is bit 2";
  EXPECT_EQ("A0,A3,A9", LaLabelModel::ChannelText({9, 3, 0}).toStdString());
  EXPECT_EQ("A0:A3", LaLabelModel::ChannelText({3, 2, 1, 0}).toStdString());
  EXPECT_EQ("B1", LaLabelModel::ChannelText({33}).toStdString());
}
