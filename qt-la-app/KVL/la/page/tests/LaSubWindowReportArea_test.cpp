#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A stand-in report: rows carry the given time stamps in column 0.
class TimedReport : public QAbstractTableModel {
 public:
  explicit TimedReport(std::vector<qint64> times, int columns = 3)
      : times_(std::move(times)), columns_(columns) {}
  int rowCount(const QModelIndex& = QModelIndex()) const override { return int(times_.size()); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return columns_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return QVariant();
    if (role == LaSubWindow::kTimeStampRole && index.column() == 0 && timed)
      return times_[size_t(index.row())];
    if (role == Qt::DisplayRole) return QString("r%1c%2").arg(index.row()).arg(index.column());
    return QVariant();
  }
  bool timed = true;

 private:
  std::vector<qint64> times_;
  int columns_;
};

std::unique_ptr<TimedReport> Report(const std::vector<qint64>& times) {
  return std::make_unique<TimedReport>(times);
}

TEST(LaSubWindowReportArea, FindsTheRowOfATime) {
  auto model = Report({10, 20, 30});
  const qint64 cases[][2] = {{25, 1}, {30, 2}, {20, 1}, {10, 0}, {5, -1}, {1000, 2}};
  for (const auto& c : cases) EXPECT_EQ(LaSubWindow::FindReportRowByTime(model.get(), c[0]), c[1]) << c[0];
  auto empty = Report({});
  EXPECT_EQ(LaSubWindow::FindReportRowByTime(empty.get(), 10), -1);
  EXPECT_EQ(LaSubWindow::FindReportRowByTime(nullptr, 10), -1);
}

TEST(LaSubWindowReportArea, ColumnWidthsFollowTheHints) {
  const int hints[] = {0, 30};
  EXPECT_EQ(LaSubWindow::ReportColumnWidths(hints, 3), (std::vector<int>{110, 110, 33}));

  LaSubWindow page;
  page.resize(1000, 700);
  auto model = Report({10, 20, 30});
  int sizeHints[] = {0, 30};
  page.onReportWindowUpdate("I2C", model.get(), sizeHints);
  QTableView* view = page.ReportView()->tableView();
  EXPECT_EQ(view->columnWidth(0), 110);
  EXPECT_EQ(view->columnWidth(1), 110);
  EXPECT_EQ(view->columnWidth(2), 33);
}

// A double-click centres the waveform on the row's time; the waveform's
// first scroll request after it only records its time; later ones bring
// the row of their time into view.
TEST(LaSubWindowReportArea, DoubleClickAndScrollRequests) {
  LaSubWindow page;
  page.resize(1000, 700);
  std::vector<qint64> times;
  for (int i = 0; i < 500; ++i) times.push_back(qint64(i) * 1000);
  auto model = Report(times);
  page.onReportWindowUpdate("I2C", model.get(), nullptr);
  QSignalSpy centre(&page, &LaSubWindow::UpdateDisplayTS);
  page.onReportDoubleClicked(model->index(7, 2));
  ASSERT_EQ(centre.count(), 1);
  EXPECT_EQ(centre.at(0).at(0).toULongLong(), 7000u);
  EXPECT_EQ(page.LastReportTimeStamp(), -1);

  ZqTableView* view = page.ReportView();
  const int before = view->scrollBar()->value();
  page.onReportWindowScrollTS(300500, false);
  EXPECT_EQ(page.LastReportTimeStamp(), 300500);
  EXPECT_EQ(view->scrollBar()->value(), before);

  page.onReportWindowScrollTS(250500, true);
  EXPECT_EQ(page.LastReportTimeStamp(), 250500);
  EXPECT_EQ(view->scrollBar()->value(), 250);
  EXPECT_EQ(view->CurrentRow().row(), 250);

  // A cell without a time moves nothing.
  TimedReport plain({1, 2});
  plain.timed = false;
  page.onReportWindowUpdate("plain", &plain, nullptr);
  page.onReportDoubleClicked(plain.index(0, 0));
  EXPECT_EQ(centre.count(), 1);
}

}  // namespace
