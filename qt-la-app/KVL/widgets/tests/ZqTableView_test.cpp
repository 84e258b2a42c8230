#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>

#include "WaitFor.h"
#include "core/EnvSettings.h"
#include "widgets/UiColorTables.h"
#include "widgets/ZqDrawItemDelegate.h"
#include "widgets/ZqLimitItemModel.h"
#include "widgets/ZqTableView.h"

namespace {

// A report of `rows` rows: the row number, "ACK" and "0x5A"; role 258 holds
// the row's time, 1000 per row unless a test sets its own times.
class ReportModel : public QAbstractTableModel {
 public:
  explicit ReportModel(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& = QModelIndex()) const override { return rows_; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rows_) return QVariant();
    if (role == ZqDrawItemDelegate::kTimeRole)
      return index.row() < times.size() ? times[index.row()] : qint64(index.row() + 1) * 1000;
    if (role != Qt::DisplayRole) return QVariant();
    switch (index.column()) {
      case 0:
        return QString::number(index.row());
      case 1:
        return QStringLiteral("ACK");
      default:
        return QStringLiteral("0x5A");
    }
  }
  QVector<qint64> times;

 private:
  int rows_;
};

// A view whose inner table has room for exactly `fit` rows.
void FitRows(ZqTableView& view, int fit) {
  view.show();
  QApplication::processEvents();
  const int h = view.tableView()->rowHeight(0);
  ASSERT_GT(h, 0);
  // n = (H - h + 1) / h = fit for H = (fit + 1) * h.
  view.resize(400, (fit + 1) * h);
  ASSERT_TRUE(WaitFor([&] { return view.tableView()->height() == (fit + 1) * h; }, 5000));
  QApplication::processEvents();
  ASSERT_EQ(view.RowsThatFit(), fit);
}

int ViewFirstRow(ZqTableView& view) { return view.WindowModel()->FirstRow(); }

void PressKey(ZqTableView& view, Qt::Key key) { QTest::keyClick(view.tableView(), key); }

struct ScrollCase {
  const char* name;
  int rows;
  std::function<void(ZqTableView&)> check;
};

TEST(ZqTableView, ScrollsAWindowOfTheRowsThatFit) {
  const ScrollCase cases[] = {
      {"short report shows all rows without scroll bar", 10,
       [](ZqTableView& view) {
         EXPECT_TRUE(view.scrollBar()->isHidden());
         EXPECT_EQ(view.WindowModel()->rowCount(), 10);
         EXPECT_EQ(view.CellData(9, 0, Qt::DisplayRole).toString(), "9");
       }},
      {"long report holds one row more than fits, scroll range to the tail", 10000,
       [](ZqTableView& view) {
         EXPECT_FALSE(view.scrollBar()->isHidden());
         EXPECT_EQ(view.WindowModel()->rowCount(), 21);
         EXPECT_EQ(view.scrollBar()->minimum(), 0);
         EXPECT_EQ(view.scrollBar()->maximum(), 9981);
         view.scrollBar()->setValue(40);
         EXPECT_TRUE(view.UserMoved());
         view.scrollToBottom();
         EXPECT_FALSE(view.UserMoved());
         EXPECT_EQ(ViewFirstRow(view), 9981);
         EXPECT_EQ(view.WindowModel()->rowCount(), 19);
         EXPECT_EQ(view.CellData(0, 0, Qt::DisplayRole).toString(), "9981");
         EXPECT_EQ(view.CellData(18, 0, Qt::DisplayRole).toString(), "9999");
       }},
      {"current cell keeps its report row while scrolling", 10000,
       [](ZqTableView& view) {
         view.selectRow(500);
         ASSERT_EQ(view.CurrentRow().row(), 500);
         view.scrollBar()->setValue(view.scrollBar()->value() - 5);
         EXPECT_EQ(view.CurrentRow().row(), 500);
         view.scrollBar()->setValue(3000);
         EXPECT_FALSE(view.tableView()->currentIndex().isValid());
         EXPECT_TRUE(view.tableView()->selectionModel()->selectedIndexes().isEmpty());
         view.scrollBar()->setValue(490);
         EXPECT_EQ(view.CurrentRow().row(), 500);
         EXPECT_EQ(view.tableView()->currentIndex().row(), 10);
       }},
      {"Up in the top view row scrolls by one row", 10000,
       [](ZqTableView& view) {
         view.scrollBar()->setValue(100);
         view.tableView()->setCurrentIndex(view.WindowModel()->index(0, 1));
         PressKey(view, Qt::Key_Up);
         EXPECT_EQ(view.scrollBar()->value(), 99);
         EXPECT_EQ(view.CurrentRow(), view.Model()->index(100, 1));
         EXPECT_EQ(view.tableView()->currentIndex().row(), 1);
         PressKey(view, Qt::Key_Up);
         EXPECT_EQ(view.scrollBar()->value(), 99);
         EXPECT_EQ(view.tableView()->currentIndex().row(), 0);
         EXPECT_EQ(view.CurrentRow().row(), 99);
       }},
      {"Down in the last row that fits scrolls by one row", 10000,
       [](ZqTableView& view) {
         view.tableView()->setCurrentIndex(view.WindowModel()->index(19, 0));
         PressKey(view, Qt::Key_Down);
         EXPECT_EQ(view.scrollBar()->value(), 1);
         EXPECT_EQ(view.CurrentRow().row(), 19);
       }},
      {"Page Down near the end makes the last row current", 10000,
       [](ZqTableView& view) {
         view.selectRow(9995);
         ASSERT_EQ(view.CurrentRow().row(), 9995);
         PressKey(view, Qt::Key_PageDown);
         EXPECT_EQ(view.CurrentRow().row(), 9999);
         PressKey(view, Qt::Key_PageUp);
         EXPECT_EQ(view.CurrentRow().row(), 9980);
       }},
      {"End and Home move to the tail and the head", 10000,
       [](ZqTableView& view) {
         PressKey(view, Qt::Key_End);
         EXPECT_EQ(view.scrollBar()->value(), 9981);
         PressKey(view, Qt::Key_Home);
         EXPECT_EQ(view.scrollBar()->value(), 0);
       }},
      {"wheel moves the own scroll bar", 10000,
       [](ZqTableView& view) {
         QWidget* viewport = view.tableView()->viewport();
         const QPoint at(20, 20);
         QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(view.tableView(), &wheel);
         EXPECT_GT(view.scrollBar()->value(), 0);
         EXPECT_TRUE(view.UserMoved());
       }},
      {"Copy selected row puts the row's texts on the clipboard", 10000,
       [](ZqTableView& view) {
         view.selectRow(1);
         const QList<QAction*> actions = view.actions();
         ASSERT_EQ(actions.size(), 1);
         EXPECT_EQ(actions[0]->text(), "Copy selected row");
         actions[0]->trigger();
         EXPECT_EQ(QApplication::clipboard()->text(), "1,ACK,0x5A");
         EXPECT_EQ(QApplication::clipboard()->text().size(), 10);
       }},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReportModel model(c.rows);
    ZqTableView view;
    view.SetTable(&model);
    FitRows(view, 20);
    if (HasFatalFailure()) return;
    c.check(view);
  }
}

TEST(ZqTableView, ColumnWidthSignalOnlyForTheUsersChanges) {
  ReportModel model(50);
  ZqTableView view;
  view.SetTable(&model);
  FitRows(view, 20);
  QSignalSpy spy(&view, &ZqTableView::sig_ColumnWidthChanged);
  view.setColumnWidth(0, 120);
  EXPECT_EQ(view.tableView()->columnWidth(0), 120);
  EXPECT_EQ(spy.count(), 0);

  // Drag the border between columns 0 and 1 by 30 pixels in three steps.
  QHeaderView* header = view.horizontalHeader();
  QWidget* target = header->viewport();
  const int border = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
  const int y = header->height() / 2;
  auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(x, y), target->mapToGlobal(QPoint(x, y)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::MouseButtonPress, border, Qt::LeftButton);
  for (int step = 1; step <= 3; ++step) send(QEvent::MouseMove, border + step * 10, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, border + 30, Qt::NoButton);
  EXPECT_EQ(view.tableView()->columnWidth(0), 150);
  EXPECT_EQ(spy.count(), 3);
}

TEST(ZqTableView, DetachedViewAnswersNothing) {
  ZqTableView view;
  EXPECT_FALSE(view.CurrentRow().isValid());
  EXPECT_EQ(view.SourceRowCount(), 0);
  EXPECT_FALSE(view.CellData(0, 0, Qt::DisplayRole).isValid());
  view.scrollToBottom();
  view.selectRow(3);
  ReportModel model(100);
  view.SetTable(&model);
  EXPECT_FALSE(view.UserMoved());
  view.SetTable(nullptr);
  EXPECT_EQ(view.WindowModel()->rowCount(), 0);
  EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu);
  // Past the end, the window reads the source's last row.
  ZqLimitItemModel window(&model);
  window.SetFirstRow(98);
  EXPECT_EQ(window.rowCount(), 2);
  EXPECT_EQ(window.CellData(5, 0, Qt::DisplayRole).toString(), "99");
}

// Cursor markers drawn by the delegate, checked by pixel.
class DelegatePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < ZqCursorMarks::kCount; ++i) {
      placed_[i] = false;
      position_[i] = 0;
    }
    WriteEnvSetting(17, 1);
    WriteEnvSetting(19, 8);
  }
  void TearDown() override { WriteEnvSetting(17, 1); }

  // Paints the window and returns the pixel at (right - dx, y) of the
  // first-column cell of source row `row`, y measured from the cell's top
  // (negative: from its bottom).
  QColor PixelNearArrow(ReportModel& model, int row, int dx, int dy) {
    ZqTableView view;
    ZqDrawItemDelegate delegate(&view, ZqCursorMarks{placed_, position_});
    view.setItemDelegate(&delegate);
    view.SetTable(&model);
    FitRows(view, 20);
    view.setColumnWidth(0, 80);
    const QImage image = view.tableView()->viewport()->grab().toImage();
    const QRect cell = view.tableView()->visualRect(view.WindowModel()->index(row - ViewFirstRow(view), 0));
    const int y = dy >= 0 ? cell.top() + dy : cell.bottom() + 1 + dy;
    return image.pixelColor(cell.right() - dx, y);
  }
  void Place(int cursor, qint64 position) {
    placed_[cursor] = true;
    position_[cursor] = position;
  }

  bool placed_[ZqCursorMarks::kCount];
  qint64 position_[ZqCursorMarks::kCount];
};

TEST_F(DelegatePixels, MarksCursorsAtTheirPlaceInTheRows) {
  const QColor green = QColor(CursorPalette16[5]).darker(130);
  const QColor red(CursorPalette16[2]);
  const QColor white(255, 255, 255);
  const QColor strip(220, 220, 220);
  struct Case {
    const char* name;
    int cursor;
    qint64 position;
    int row;
    int dy;  // from the cell's top, or from its bottom when negative
    QColor expected;
  };
  // Rows at 1000, 2000, ...: row r spans [1000 (r + 1), 1000 (r + 2)).
  const Case cases[] = {
      {"A halfway through row 4 is drawn darkened green mid-height", 0, 5500, 4, -1, green},
      {"T keeps its own red", 19, 5500, 4, -1, red},
      {"H takes white, its palette entry 0", 7, 5500, 4, -1, white},
      {"before the first row's time: at the top of row 0", 0, 500, 0, 1, green},
      {"after the last row's extrapolated next time: at the bottom", 0, 10000 * 1000 + 5000, 9999, -2, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Place(c.cursor, c.position);
    ReportModel model(10000);
    if (c.row > 100) {
      // The last row is reached through the view's own scrolling.
      ZqTableView view;
      ZqDrawItemDelegate delegate(&view, ZqCursorMarks{placed_, position_});
      view.setItemDelegate(&delegate);
      view.SetTable(&model);
      FitRows(view, 20);
      view.setColumnWidth(0, 80);
      view.scrollToBottom();
      const QImage image = view.tableView()->viewport()->grab().toImage();
      const QRect cell =
          view.tableView()->visualRect(view.WindowModel()->index(c.row - ViewFirstRow(view), 0));
      EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.bottom() + 1 + c.dy).name(), c.expected.name());
      continue;
    }
    if (c.dy == -1) {
      // Mid-height of the row: the arrow's tip row at the proportional place.
      ZqTableView view;
      ZqDrawItemDelegate delegate(&view, ZqCursorMarks{placed_, position_});
      view.setItemDelegate(&delegate);
      view.SetTable(&model);
      FitRows(view, 20);
      view.setColumnWidth(0, 80);
      const QImage image = view.tableView()->viewport()->grab().toImage();
      const QRect cell = view.tableView()->visualRect(view.WindowModel()->index(c.row, 0));
      const int y = cell.top() + cell.height() / 2;
      EXPECT_EQ(image.pixelColor(cell.right() - 2, y).name(), c.expected.name());
      // The label strip beside the arrow is grey.
      EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.top()), strip);
      continue;
    }
    EXPECT_EQ(PixelNearArrow(model, c.row, 2, c.dy).name(), c.expected.name());
  }
}

TEST_F(DelegatePixels, NoMarkersWhereTheySitNowhere) {
  const QColor strip(220, 220, 220);
  // A row whose next row has the same time has no span to place a cursor in.
  ReportModel model(100);
  model.times = {1000, 2000, 3000, 3000, 5000};
  Place(0, 3000);
  {
    ZqTableView view;
    ZqDrawItemDelegate delegate(&view, ZqCursorMarks{placed_, position_});
    view.setItemDelegate(&delegate);
    view.SetTable(&model);
    FitRows(view, 20);
    view.setColumnWidth(0, 80);
    const QImage image = view.tableView()->viewport()->grab().toImage();
    const QRect tied = view.tableView()->visualRect(view.WindowModel()->index(2, 0));
    for (int y = tied.top(); y <= tied.bottom(); ++y)
      EXPECT_EQ(image.pixelColor(tied.right() - 2, y), strip) << y;
    // The row starting at that time takes it at its top.
    const QRect next = view.tableView()->visualRect(view.WindowModel()->index(3, 0));
    EXPECT_NE(image.pixelColor(next.right() - 2, next.top() + 1), strip);
  }
  // With the option off the cell is painted the plain way: no strip.
  WriteEnvSetting(17, 0);
  ZqTableView view;
  ZqDrawItemDelegate delegate(&view, ZqCursorMarks{placed_, position_});
  view.setItemDelegate(&delegate);
  view.SetTable(&model);
  FitRows(view, 20);
  view.setColumnWidth(0, 80);
  const QImage image = view.tableView()->viewport()->grab().toImage();
  const QRect cell = view.tableView()->visualRect(view.WindowModel()->index(3, 0));
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    EXPECT_NE(image.pixelColor(cell.right() - 2, y), strip) << y;
}

}  // namespace
