#include "la/waveform/tests/WaveformTestStores.h"
#include "ModalDriver.h"
#include "la/waveform/WaveformArea.h"

#include <gtest/gtest.h>

namespace {

class WaveformAreaLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area = std::make_unique<WaveformArea>(1, 128, 4);
    area->SetPageLink(&link);
    area->resize(1000, 600);
    area->RecalcLayout(true);
  }
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < area->LabelCount(); ++r) names << QString::fromUtf8(area->Label(r)->name);
    return names;
  }
  std::vector<int> Channels(int row) const {
    const CHINFO* c = area->Label(row);
    return std::vector<int>(c->channels, c->channels + c->channelCount);
  }
  FakePageLink link;
  std::unique_ptr<WaveformArea> area;
};

TEST_F(WaveformAreaLabelsTest, UniqueNamesTakeTheNextFreeSuffix) {
  area->AddChannelLabel("CLK", 0);
  area->AddChannelLabel("CLK", 1);
  area->AddChannelLabel("CLK", 2);
  area->AddChannelLabel("DATA(7)", 3);
  EXPECT_EQ(Names(), (QStringList{"CLK", "CLK(1)", "CLK(2)", "DATA"}));
  // A 31-byte name with a suffix keeps its first 25 bytes.
  const QString longName = QString(31, QChar('N'));
  area->AddChannelLabel(longName, 4);
  area->AddChannelLabel(longName, 5);
  EXPECT_EQ(Names().last(), QString(25, QChar('N')) + "(1)");
}

TEST_F(WaveformAreaLabelsTest, MergeMakesABusAtTheTargetAfterConfirmation) {
  for (int c : {0, 3, 1, 2}) area->AddChannelLabel(QString("R%1").arg(c), c);
  area->AddBusLabel("BUS", {5, 6}, 0);  // row 4
  area->SelectLabel(1, true);
  area->SelectLabel(4, true);
  WhenModalShown([](QWidget* box) { FindButton(box, "Yes")->click(); });
  area->MergeSelectedLabels(4);
  // Row 1 is gone, so the bus now stands one row higher.
  ASSERT_EQ(area->LabelCount(), 4);
  EXPECT_EQ(area->Label(3)->type, int(CHINFO::kBus));
  EXPECT_EQ(Channels(3), (std::vector<int>{5, 6, 3}));
  EXPECT_TRUE(area->Label(3)->flags & CHINFO::kFlagHandPicked);
  EXPECT_EQ(Names(), (QStringList{"R0", "R1", "R2", "BUS"}));

  // "No" leaves everything as it was.
  area->SelectLabel(0, true);
  WhenModalShown([](QWidget* box) { FindButton(box, "No")->click(); });
  area->MergeSelectedLabels(3);
  EXPECT_EQ(area->LabelCount(), 4);
}

TEST_F(WaveformAreaLabelsTest, SplitPutsOneRowPerChannelWhereTheBusWas) {
  area->AddChannelLabel("A", 0);
  area->AddBusLabel("DATA", {7, 8}, 0);
  area->AddChannelLabel("B", 1);
  area->DecomposeLabel(1);
  EXPECT_EQ(Names(), (QStringList{"A", "DATA-07", "DATA-08", "B"}));
  EXPECT_EQ(Channels(1), std::vector<int>{7});
  EXPECT_TRUE(area->IsLabelSelected(1));
  EXPECT_TRUE(area->IsLabelSelected(2));
  EXPECT_FALSE(area->IsLabelSelected(3));
}

TEST_F(WaveformAreaLabelsTest, SplitIsRefusedNearTheRowLimitAndForChannelRows) {
  for (int r = 0; r < 248; ++r) area->AddChannelLabel("C", r % 128);
  area->AddBusLabel("BUS", {1, 2}, 0);
  ASSERT_EQ(area->LabelCount(), 249);
  QString text;
  WhenModalShown([&text](QWidget* box) {
    text = box->windowTitle();
    box->close();
  });
  area->DecomposeLabel(248);
  EXPECT_EQ(text, "Label Decompose");
  EXPECT_EQ(area->LabelCount(), 249);
  WhenModalShown([](QWidget* box) { box->close(); });
  area->DecomposeLabel(0);
  EXPECT_EQ(area->LabelCount(), 249);
}

TEST_F(WaveformAreaLabelsTest, MoveKeepsTheSelectedBlockInOrderWithItsDecoders) {
  for (int c = 0; c < 6; ++c) area->AddChannelLabel(QString("R%1").arg(c), c);
  area->SelectLabel(1, true);
  area->SelectLabel(3, true);
  area->MoveSelectedLabels(5);  // two selected rows stand before position 5
  EXPECT_EQ(Names(), (QStringList{"R0", "R2", "R4", "R1", "R3", "R5"}));
  EXPECT_TRUE(area->IsLabelSelected(3));
  EXPECT_TRUE(area->IsLabelSelected(4));
  area->MoveSelectedLabels(0);
  EXPECT_EQ(Names(), (QStringList{"R1", "R3", "R0", "R2", "R4", "R5"}));
}

TEST_F(WaveformAreaLabelsTest, AnalogScaleStepsAndOffsetStayInRange) {
  const int row = area->AddDsoLabel("DSO", 0);
  area->Label(row)->analogScale = 1000;
  area->StepAnalogScale(row, 1);  // finer than the finest step
  EXPECT_EQ(area->Label(row)->analogScale, 1000);
  area->StepAnalogScale(row, -2);
  EXPECT_EQ(area->Label(row)->analogScale, 5000);
  area->Label(row)->analogScale = 5000000000;
  area->StepAnalogScale(row, -1);
  EXPECT_EQ(area->Label(row)->analogScale, 5000000000);
  area->Label(row)->analogScale = 1234;  // not a step: unchanged
  area->StepAnalogScale(row, 1);
  EXPECT_EQ(area->Label(row)->analogScale, 1234);

  const int top = area->RowTop(row);
  area->DragAnalogOffset(row, QPoint(0, top - 500));
  EXPECT_EQ(area->Label(row)->analogOffset, 100);
  area->DragAnalogOffset(row, QPoint(0, top + 1000));
  EXPECT_EQ(area->Label(row)->analogOffset, -100);
  area->Label(row)->analogOffset = 0;
  const int h = area->Label(row)->height;
  const QPoint marker(area->Layout().waveform.left() + 3, top + h - 4 * (h / 8));
  EXPECT_EQ(area->HitTestAnalogMarker(marker), row);
  EXPECT_EQ(area->HitTestAnalogMarker(marker + QPoint(20, 0)), -1);
}

TEST_F(WaveformAreaLabelsTest, DuplicatedProtocolRowsBindTheirOwnDecoder) {
  std::vector<FakeWaveformDecoder*> made;
  DecoderCatalogue catalogue;
  catalogue.pluginNames << "UART";
  catalogue.displayNames << "UART";
  catalogue.libraryPaths << "/x/UART.so";
  catalogue.createHandler = [&made]() {
    made.push_back(new FakeWaveformDecoder);
    return made.back();
  };
  area->SetDecoderCatalogue(catalogue);
  const int row = area->AddProtocolLabel("RX", "UART");
  area->StartDecode(row);
  ASSERT_EQ(made.size(), 1u);
  made[0]->channels = {4};
  area->SelectLabel(row, true);
  area->DuplicateSelectedLabels();
  ASSERT_EQ(area->LabelCount(), 2);
  EXPECT_EQ(QString::fromUtf8(area->Label(1)->name), "RX(1)");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1]->channels, std::vector<int>{4});
  EXPECT_EQ(made[1]->starts, 1);
  area->DeleteLabel(1);
  EXPECT_EQ(area->LabelCount(), 1);
  EXPECT_EQ(area->DecoderAt(1), nullptr);
}

}  // namespace

namespace {

TEST(WaveformAreaDecoder, APluginExceptionReachesTheUserAsADecoderWarning) {
  WaveformArea area(1, 16, 4);
  QString title;
  WhenModalShown([&title](QWidget* box) {
    title = box->windowTitle();
    box->close();
  });
  area.onDecodeException("bad frame");
  EXPECT_EQ(title, "Decoder");
}

}  // namespace
