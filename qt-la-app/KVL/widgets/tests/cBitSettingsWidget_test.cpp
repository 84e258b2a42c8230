#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <vector>

#include "widgets/cBitCount.h"
#include "widgets/cBitSettingsWidget.h"
#include "widgets/cGridLabel.h"

namespace {

TEST(BitCountDialog, PreviewFollowsNameAndCountWithinItsRange) {
  cBitCount dialog;
  EXPECT_EQ(dialog.windowTitle(), "Bit Count Settings");
  dialog.SetName("Page");
  dialog.SetBitCount(4);
  EXPECT_EQ(dialog.PreviewText(), "P3  P2  P1  P0  ");
  EXPECT_EQ(dialog.Name(), "Page");

  QSpinBox* count = dialog.findChild<QSpinBox*>("m_BitCnt");
  count->setValue(0);
  EXPECT_EQ(dialog.BitCount(), 1);
  EXPECT_EQ(dialog.PreviewText(), "P0  ");
  count->setValue(17);
  EXPECT_EQ(dialog.BitCount(), 16);

  QLineEdit* name = dialog.findChild<QLineEdit*>("m_Name");
  name->clear();
  EXPECT_EQ(dialog.PreviewText(), "");
  QTest::keyClicks(name, "Lun");
  EXPECT_TRUE(dialog.PreviewText().startsWith("L15  L14  "));
}

// The NAND row-address layout: three sources over an I/O grid.
struct Mapping {
  QWidget window;
  cBitSettingsWidget* widget = new cBitSettingsWidget(&window);

  Mapping() {
    widget->SetTitleText("Row address");
    EXPECT_EQ(widget->AddSource("Page", "P", 8), 0);
    EXPECT_EQ(widget->AddSource("Block", "B", 12), 1);
    EXPECT_EQ(widget->AddSource("LUN", "L", 1), 2);
    widget->SetColumnHeaders("I/O ", 8, 0, true);
    widget->SetRowHeaders(3, 2, 0);
    widget->Relayout();
    window.resize(widget->minimumSize());
    widget->resize(widget->minimumSize());
  }

  std::vector<int> Codes() const {
    std::vector<int> codes(size_t(widget->GridCellCount()));
    EXPECT_TRUE(widget->GetBitMapping(codes.data(), int(codes.size())));
    return codes;
  }

  void Drop(const char* format, int value, QPoint at) {
    QMimeData data;
    data.setData(format, QByteArray::number(value));
    // A drop follows an accepted enter, as a real drag delivers it.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
  }
  void DropBit(int source, int position, int onCell) {
    Drop(cBitSettingsWidget::kSourceMime, source << 16 | position, At(onCell));
  }
  void DropCell(int from, QPoint at) { Drop(cBitSettingsWidget::kGridMime, from, at); }
  QPoint At(int cell) const { return widget->GridCellRect(cell).center(); }
  QPoint Outside() const { return QPoint(5, widget->height() - 2); }
};

int Code(int source, int position) { return source << 16 | position; }

TEST(BitMapping, SourcesCellsHeadersAndAnUntouchedGrid) {
  Mapping m;
  cGridLabel* first = m.widget->SourceCell(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), "P7");
  EXPECT_EQ(m.widget->SourceCell(0, 7)->text(), "P0");
  EXPECT_EQ(first->Code(), Code(0, 0));
  EXPECT_EQ(m.widget->SourceCell(1, 0)->text(), "B11");
  EXPECT_LT(first->x(), m.widget->SourceCell(0, 1)->x());

  EXPECT_EQ(m.widget->ColumnHeaderTexts().first(), "I/O 0");
  EXPECT_EQ(m.widget->ColumnHeaderTexts().last(), "I/O 7");
  EXPECT_EQ(m.widget->RowHeaderTexts(), QStringList({"Row 1st cycle", "Row 2nd cycle", "Row 3rd cycle"}));
  EXPECT_EQ(m.Codes(), std::vector<int>(24, -1));
  EXPECT_EQ(m.widget->NextFreeCell(), 0);

  m.widget->SetColumnHeaders("D", 4, 4, false);
  EXPECT_EQ(m.widget->ColumnHeaderTexts(), QStringList({"D7", "D6", "D5", "D4"}));
  m.widget->SetRowHeaders(2, 0, 0);
  EXPECT_EQ(m.widget->RowHeaderTexts(), QStringList({"First cycle", "Sencond cycle"}));

  EXPECT_EQ(m.widget->SourceName(1), "Block");
  EXPECT_EQ(m.widget->SourceBitCount(1), 12);
  EXPECT_EQ(m.widget->SourceName(3), "");
  EXPECT_EQ(m.widget->SourceBitCount(3), 0);
  int untouched = 42;
  EXPECT_FALSE(m.widget->GetBitMapping(nullptr, 4));
  EXPECT_FALSE(m.widget->GetBitMapping(&untouched, 0));
  EXPECT_EQ(untouched, 42);
}

TEST(BitMapping, DroppingSourceBits) {
  Mapping m;
  m.DropBit(0, 0, 5);
  EXPECT_EQ(m.Codes()[5], Code(0, 0));
  EXPECT_EQ(m.widget->SourceCell(0, 0)->geometry(), m.widget->GridCellRect(5));

  // Onto an occupied cell: the occupant goes home.
  m.DropBit(1, 3, 5);
  EXPECT_EQ(m.Codes()[5], Code(1, 3));
  cGridLabel* p7 = m.widget->SourceCell(0, 0);
  EXPECT_EQ(p7->geometry(), p7->HomeRect);

  // Outside the grid: the marked free cell takes it and the mark moves on.
  EXPECT_EQ(m.widget->NextFreeCell(), 0);
  m.Drop(cBitSettingsWidget::kSourceMime, Code(0, 1), m.Outside());
  EXPECT_EQ(m.Codes()[0], Code(0, 1));
  EXPECT_EQ(m.widget->NextFreeCell(), 1);

  // A click on an empty cell marks it.
  QTest::mouseClick(m.widget, Qt::LeftButton, Qt::NoModifier, m.At(9));
  EXPECT_EQ(m.widget->NextFreeCell(), 9);
  m.Drop(cBitSettingsWidget::kSourceMime, Code(2, 0), m.Outside());
  EXPECT_EQ(m.Codes()[9], Code(2, 0));

  // Other formats and codes of no cell change nothing.
  const std::vector<int> before = m.Codes();
  m.Drop("text/plain", 3, m.At(3));
  m.Drop(cBitSettingsWidget::kSourceMime, Code(5, 0), m.At(3));
  m.Drop(cBitSettingsWidget::kSourceMime, Code(0, 40), m.At(3));
  EXPECT_EQ(m.Codes(), before);
}

TEST(BitMapping, FullGridTakesNothingFromOutside) {
  Mapping m;
  m.widget->SetRowHeaders(2, 1, 0);
  m.widget->Relayout();
  std::vector<int> codes(16);
  for (int i = 0; i < 8; ++i) codes[size_t(i)] = Code(0, i);
  for (int i = 0; i < 8; ++i) codes[size_t(8 + i)] = Code(1, i);
  m.widget->SetBitMapping(codes.data());
  EXPECT_EQ(m.Codes(), codes);
  EXPECT_EQ(m.widget->NextFreeCell(), -1);
  m.Drop(cBitSettingsWidget::kSourceMime, Code(2, 0), m.Outside());
  EXPECT_EQ(m.Codes(), codes);
  cGridLabel* lun = m.widget->SourceCell(2, 0);
  EXPECT_EQ(lun->geometry(), lun->HomeRect);

  m.widget->ResetCells();
  EXPECT_EQ(m.Codes(), std::vector<int>(16, -1));
  EXPECT_EQ(m.widget->NextFreeCell(), 0);
}

TEST(BitMapping, MovingGridCells) {
  Mapping m;
  m.DropBit(0, 0, 0);
  m.DropBit(0, 1, 1);
  m.DropCell(0, m.At(1));  // onto an occupied cell: swap
  EXPECT_EQ(m.Codes()[0], Code(0, 1));
  EXPECT_EQ(m.Codes()[1], Code(0, 0));
  m.DropCell(1, m.At(10));  // onto an empty cell: move
  EXPECT_EQ(m.Codes()[1], -1);
  EXPECT_EQ(m.Codes()[10], Code(0, 0));
  EXPECT_EQ(m.widget->NextFreeCell(), 1);
  m.DropCell(10, m.Outside());  // out of the grid: home
  EXPECT_EQ(m.Codes()[10], -1);
  cGridLabel* p7 = m.widget->SourceCell(0, 0);
  EXPECT_EQ(p7->geometry(), p7->HomeRect);
  m.DropCell(10, m.At(2));  // an empty cell carries nothing
  EXPECT_EQ(m.Codes()[2], -1);
}

TEST(BitMapping, DeletingASourceRenumbersTheOthers) {
  Mapping m;
  m.DropBit(0, 0, 0);
  m.DropBit(1, 2, 1);
  QTest::mouseClick(m.widget->DeleteButton(0), Qt::LeftButton);
  ASSERT_EQ(m.widget->SourceCount(), 2);
  EXPECT_EQ(m.widget->SourceName(0), "Block");
  EXPECT_EQ(m.widget->SourceName(1), "LUN");
  EXPECT_EQ(m.Codes(), std::vector<int>(24, -1)) << "a removal empties the grid";
  m.DropBit(0, 2, 4);
  m.DropBit(1, 0, 5);
  EXPECT_EQ(m.Codes()[4], Code(0, 2));
  EXPECT_EQ(m.widget->SourceCell(0, 2)->text(), "B9");
  EXPECT_EQ(m.Codes()[5], Code(1, 0));
  EXPECT_EQ(m.widget->SourceCell(1, 0)->text(), "L0");

  EXPECT_FALSE(m.widget->RemoveSource(2));
  EXPECT_TRUE(m.widget->RemoveSource(-1));
  EXPECT_EQ(m.widget->SourceCount(), 0);
}

TEST(BitMapping, EightSourcesDisableTheAddButton) {
  Mapping m;
  for (int i = 3; i < 8; ++i) EXPECT_EQ(m.widget->AddSource(QString("S%1").arg(i), "S", 2), i);
  EXPECT_EQ(m.widget->AddSource("Ninth", "N", 2), -1);
  EXPECT_FALSE(m.widget->AddButton()->isEnabled());
  m.widget->RemoveSource(7);
  EXPECT_TRUE(m.widget->AddButton()->isEnabled());
}

TEST(BitMapping, AddButtonAddsTheNamedSourceFromTheDialog) {
  Mapping m;
  m.window.show();
  // The dialog runs modally: answer it from the event loop.
  QTimer::singleShot(0, [] {
    cBitCount* dialog = qobject_cast<cBitCount*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Name(), "New");
    EXPECT_EQ(dialog->BitCount(), 8);
    dialog->SetName("Column");
    dialog->SetBitCount(3);
    QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
  });
  QTest::mouseClick(m.widget->AddButton(), Qt::LeftButton);
  ASSERT_EQ(m.widget->SourceCount(), 4);
  EXPECT_EQ(m.widget->SourceName(3), "Column");
  EXPECT_EQ(m.widget->SourceCell(3, 0)->text(), "C2");
  EXPECT_EQ(m.Codes(), std::vector<int>(24, -1));
}

}  // namespace
