// The customized report: reading decoder report texts, its page-file
// section and widths, and a run over an I2C capture of the simulated
// analyzer with a label column beside the decoder's columns.
#include "la/reports/CustRptSourceReader.h"
#include "la/reports/LaCustRptThread.h"
#include "la/reports/LaCustomizeRptHandler.h"
#include "la/reports/LaCustomizeRptSettingDlg.h"

#include "ModalDriver.h"
#include "SimulatedAnalyzerSession.h"
#include "WaitFor.h"
#include "decode/DecoderRegistry.h"
#include "device/capture/XRN_LaCapture.h"
#include "la/decoding/LaWaveformDecoder.h"
#include "la/decoding/tests/SimI2cArea.h"
#include "la/page/LaSubWindow.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(CustRptSourceReader, HeaderColoursTimesCellsAndEscapes) {
  // Two colour pairs: (text 0000FF = red, back FFFFFF), (000000, 00FF00).
  const QByteArray text =
      "||0000FFFFFFFF00000000FF00||Clock, Address ,Data\r\n"
      "|@0101|@100,\"Wr 50\",\"a\\,b\"\r\n"
      "||0000FFFFFFFF||250,x,\"q\\\"uote\"\r\n"
      "|@XX|@300,\\\\,\\\\\\\\\r\n";
  CustRptSourceReader r;
  r.Init(text.constData(), text.size());
  EXPECT_EQ(r.ColumnNames(), QStringList({"||0000FFFFFFFF00000000FF00||Clock", "Address", "Data"}));
  EXPECT_EQ(r.Colours()[0], QColor(255, 0, 0));
  EXPECT_EQ(r.Colours()[3], QColor(0, 255, 0));
  EXPECT_EQ(r.RowTime(), 100);
  EXPECT_EQ(r.CellText(0), "") << "the time is no cell";
  EXPECT_EQ(r.CellText(1), "Wr 50");
  EXPECT_EQ(r.CellText(2), "\"a,b\"") << "a comma is quoted again";
  EXPECT_EQ(r.CellText(3), "") << "past the line";
  QColor t, b;
  ASSERT_TRUE(r.ReadCellColours(1, &t, &b)) << "pair 1 of \"|@0101\": entries 0 and 1";
  EXPECT_EQ(t, QColor(255, 0, 0));
  EXPECT_EQ(b, QColor(255, 255, 255));
  r.NextLine();
  EXPECT_EQ(r.RowTime(), 250);
  EXPECT_EQ(r.CellText(2), "q\"uote") << "an escaped quote arrives without its backslash";
  ASSERT_TRUE(r.ReadCellColours(0, &t, &b));
  EXPECT_EQ(t, QColor(255, 0, 0));
  EXPECT_FALSE(r.ReadCellColours(1, &t, &b)) << "no second pair on this line";
  r.NextLine();
  EXPECT_EQ(r.RowTime(), 300);
  EXPECT_FALSE(r.ReadCellColours(0, &t, &b)) << "X is no colour entry";
  EXPECT_EQ(r.CellText(1), "\\");
  EXPECT_EQ(r.CellText(2), "\\\\");
  r.NextLine();
  EXPECT_TRUE(r.AtEnd());
}

TEST(CustRptColumn, TextsAreCutToTheirFields) {
  const CustRptColumn c =
      CustRptColumn::Decoder(QString(40, QChar(0x00E9)), QByteArray(20, 'd'), QString(40, 'c'), 3);
  EXPECT_EQ(c.LabelName(), QString(15, QChar(0x00E9))) << "whole characters in 31 bytes";
  EXPECT_EQ(c.DecoderName().size(), 15);
  EXPECT_EQ(c.ColumnName().size(), 31);
  EXPECT_EQ(c.order, 3);
  EXPECT_EQ(CustRptColumn::Label("CH0", "", 0), CustRptColumn::Label("CH0", "", 0))
      << "one choice, one image";
  EXPECT_EQ(CustRptPairChar(15), 'F');
  EXPECT_EQ(CustRptPairChar(16), 'G');
  EXPECT_EQ(CustRptPairChar(7), '7');
}

TEST(LaCustomizeRptHandler, BlockWidthsAndRecordSizes) {
  LaCustomizeRptHandler handler(nullptr);
  handler.SetSelection({CustRptColumn::Label("CH0", "", 0), CustRptColumn::Decoder("I2C", "ZqI2C", "Data", 1),
                        CustRptColumn::Label("unused", "", -1)});
  ASSERT_EQ(handler.Selection().size(), 2) << "only chosen records are kept";
  handler.SetUserColumnWidths({80, 111, 110});
  const QByteArray block = handler.SaveBlock();

  LaCustomizeRptHandler again(nullptr);
  ASSERT_TRUE(again.LoadBlock(block, 20181225));
  EXPECT_EQ(again.Selection(), handler.Selection());
  EXPECT_EQ(again.UserColumnWidths(), QList<int>({111, 110}));
  LaCustomizeRptHandler older(nullptr);
  ASSERT_TRUE(older.LoadBlock(block, 20180409));
  EXPECT_TRUE(older.UserColumnWidths().isEmpty()) << "files before 20181225 carry no widths";

  // Records of 100 bytes: the first 96 are used.
  QByteArray wide;
  QDataStream s(&wide, QIODevice::WriteOnly);
  s.setByteOrder(QDataStream::LittleEndian);
  s << qint32(1) << qint32(100);
  const CustRptColumn c = CustRptColumn::Label("CH3", "", 0);
  s.writeRawData(reinterpret_cast<const char*>(&c), 96);
  s.writeRawData("\1\2\3\4", 4);
  s << qint32(0);
  LaCustomizeRptHandler fromWide(nullptr);
  ASSERT_TRUE(fromWide.LoadBlock(wide, 20181225));
  ASSERT_EQ(fromWide.Selection().size(), 1);
  EXPECT_EQ(fromWide.Selection()[0], c);
  // Cut short or absurd counts change nothing.
  EXPECT_FALSE(fromWide.LoadBlock(wide.left(50), 20181225));
  QByteArray huge;
  QDataStream h(&huge, QIODevice::WriteOnly);
  h.setByteOrder(QDataStream::LittleEndian);
  h << qint32(1 << 30) << qint32(96);
  EXPECT_FALSE(fromWide.LoadBlock(huge, 20181225));
  EXPECT_EQ(fromWide.Selection().size(), 1);
}

class CustomReportOnPage : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString bin = SimulatedAnalyzerSession::BinFolder();
    ASSERT_TRUE(QFileInfo::exists(bin + "/plugin/x64/ZqI2C64.so"));
    qputenv("HOME", home_.path().toLocal8Bit());
    if (SimulatedAnalyzerSession::TransportTakenEarlier())
      GTEST_SKIP() << SimulatedAnalyzerSession::TransportTakenEarlierReason();
    SetDecoderPluginFolder(bin + "/plugin/x64/");
    ClearDecoderRegistry();
    ASSERT_TRUE(sim_.Start());
    page_ = std::make_unique<LaSubWindow>();
    page_->SlotNumber[0] = int(sim_.Slot());
    page_->SlotCount = 1;
    page_->Capture()->SetCommandSettleMs(0);
    page_->Capture()->ApplyMemoryDepth(1ll << 20);
    page_->RefreshModelId(true);
    page_->InitPage();
    page_->resize(1400, 560);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
  }
  void TearDown() override {
    page_.reset();
    ClearDecoderRegistry();
    SetDecoderPluginFolder(QString());
  }

  QTemporaryDir home_;
  SimulatedAnalyzerSession sim_;
  std::unique_ptr<LaSubWindow> page_;
};

TEST_F(CustomReportOnPage, DecoderColumnsAndALabelMergeByTime) {
  LaToolBarForm* form = page_->ToolBar()->Form();
  QTest::mouseClick(form->bnLaStart, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !page_->IsCapturing() && form->bnLaStart->isVisible(); }));
  WaveformArea* area = page_->Waveform();
  const int channels[2] = {simanalyzer::kI2cScl, simanalyzer::kI2cSda};
  // The decoder's first run asks for its wires.
  WhenModalShown([](QWidget* dialog) {
    for (const auto& [name, value] : {std::pair<const char*, int>{"spSCL", simanalyzer::kI2cScl},
                                      std::pair<const char*, int>{"spSDA", simanalyzer::kI2cSda}})
      if (auto* spin = dialog->findChild<QSpinBox*>(name)) spin->setValue(value);
    if (auto* ok = dialog->findChild<QAbstractButton*>("m_bnOK"))
      ok->click();
    else
      dialog->close();
  });
  ASSERT_TRUE(area->ApplyQuickEnvironment("I2C", 2, channels, true));
  int row = -1;
  for (int r = 0; r < area->LabelCount(); ++r)
    if (area->Label(r)->type == CHINFO::kProtocol) row = r;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(WaitFor([&] { return !area->IsDecodeRunning(); }));
  const QString decoderLabel = QString::fromUtf8(area->Label(row)->name);
  const QStringList columns = LaCustomizeRptSettingDlg::DecoderColumns(area, row);
  ASSERT_TRUE(columns.contains("Address")) << columns.join(",").toStdString();
  QString sda;
  for (int r = 0; r < area->LabelCount(); ++r) {
    const CHINFO* l = area->Label(r);
    if (l->type == CHINFO::kChannel && l->channelCount == 1 && l->channels[0] == simanalyzer::kI2cSda)
      sda = QString::fromUtf8(l->name);
  }
  ASSERT_FALSE(sda.isEmpty());

  // The settings, as a user ticks them: the decoder's Address column and
  // the SDA label.
  bool shown = false;
  WhenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<LaCustomizeRptSettingDlg*>(modal);
    if (!dialog) {
      modal->close();
      return;
    }
    shown = true;
    for (int i = 0; i < dialog->twSetup->topLevelItemCount(); ++i) {
      QTreeWidgetItem* top = dialog->twSetup->topLevelItem(i);
      if (top->text(0) == sda) top->setCheckState(0, Qt::Checked);
      for (int k = 0; k < top->childCount(); ++k)
        if (top->child(k)->text(0) == "Address") top->child(k)->setCheckState(0, Qt::Checked);
    }
    EXPECT_EQ(dialog->lbColumnUsed->text(), "Column Selected:2");
    QTest::mouseClick(dialog->bnOK, Qt::LeftButton);
  });
  // The decode-report menu's last entry opens the settings.
  auto* button = page_->findChild<QToolButton*>("pbDecodeRpt");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(WaitFor([&] { return button->isEnabled(); }));
  auto* menu = page_->findChild<QMenu*>("mnDecodeReport");
  ASSERT_NE(menu, nullptr);
  QMetaObject::invokeMethod(menu, "aboutToShow");
  ASSERT_FALSE(menu->actions().isEmpty());
  QAction* last = menu->actions().last();
  EXPECT_EQ(last->text(), "Customized Report...");
  QMetaObject::invokeMethod(menu, "triggered", Q_ARG(QAction*, last));
  ASSERT_TRUE(WaitFor([&] { return shown; }));
  ASSERT_TRUE(shown);
  LaCustomizeRptHandler* handler = page_->CustomReport();
  ASSERT_EQ(handler->Selection().size(), 2);
  ASSERT_TRUE(
      WaitFor([&] { return !handler->IsRunning() && page_->ShownReportName() == "Customized Report"; }));
  QAbstractItemModel* model = page_->ReportView()->Model();
  ASSERT_EQ(model, handler->Report());
  ASSERT_EQ(model->columnCount(), 3);
  // Columns in the order of the label table; a decoder column's title
  // names its label and column.
  int labelColumn = -1, mergedAddress = -1;
  for (int c = 1; c < 3; ++c) {
    const QString title = model->headerData(c, Qt::Horizontal).toString();
    if (title == sda) labelColumn = c;
    if (title.startsWith(decoderLabel) && title.endsWith("Address")) mergedAddress = c;
  }
  ASSERT_GE(labelColumn, 0);
  ASSERT_GE(mergedAddress, 0);
  // The reference: the bound decoder's own report, one address per frame.
  QAbstractTableModel* own = area->DecodeReportAt(row);
  ASSERT_NE(own, nullptr);
  int addressColumn = -1;
  for (int c = 0; c < own->columnCount(); ++c)
    if (own->headerData(c, Qt::Horizontal).toString() == "Address") addressColumn = c;
  ASSERT_GE(addressColumn, 0);
  QStringList ownAddresses, merged;
  for (int r = 0; r < own->rowCount(); ++r) ownAddresses << own->index(r, addressColumn).data().toString();
  int labelOnly = 0;
  for (int r = 0; r < model->rowCount(); ++r) {
    const QString address = model->index(r, mergedAddress).data().toString().trimmed();
    if (!address.isEmpty())
      merged << address;
    else
      ++labelOnly;
  }
  EXPECT_EQ(merged.size(), ownAddresses.size()) << "every decoder row, once";
  for (int i = 0; i < qMin(merged.size(), ownAddresses.size()); ++i)
    EXPECT_EQ(merged[i], ownAddresses[i].trimmed());
  EXPECT_GT(labelOnly, 0) << "SDA changes between frames give rows of their own";

  // The choice is kept with the page.
  const QByteArray block = handler->SaveBlock();
  LaCustomizeRptHandler copy(nullptr);
  ASSERT_TRUE(copy.LoadBlock(block, LaSubWindow::kBodyVersion));
  EXPECT_EQ(copy.Selection(), handler->Selection());
}

}  // namespace
