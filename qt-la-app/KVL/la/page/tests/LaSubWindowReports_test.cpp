// The report area of an LA page: the measurement report behind its button,
// the transition report from its menu, the search bar over the report
// shown, and the measurement rows in the page file.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/pagefile/zQDataStream.h"
#include "la/page/LaSubWindow.h"
#include "la/reports/AdvSearchHandler.h"
#include "la/reports/LaMeasReport.h"
#include "la/reports/LaTransitionReport.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

namespace {

class LaPageReports : public ::testing::Test {
 protected:
  void SetUp() override {
    page.ChannelCount = 4;
    page.GenerateDemoCapture(4000, 3);
    page.resize(1200, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  }
  QToolButton* Button(const char* name) { return page.findChild<QToolButton*>(name); }

  LaSubWindow page;
};

}  // namespace

TEST_F(LaPageReports, MeasurementReportFromItsButtonComputesAndTravelsInThePageFile) {
  ASSERT_NE(Button("tbMeasRpt"), nullptr);
  QTest::mouseClick(Button("tbMeasRpt"), Qt::LeftButton);
  LaMeasReport* report = page.MeasReport();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(page.MeasView()->isVisible());
  EXPECT_EQ(page.MeasView()->model(), report);
  // Period of the first label (channel 0 toggles every sample).
  report->setData(report->index(0, 0), 1, Qt::EditRole);
  report->StartCalcThread();
  ASSERT_TRUE(QTest::qWaitFor([&] { return report->ResultReady(0); }, 10000));
  EXPECT_NE(report->index(0, 7).data().toString(), "---");
  auto* userInfo = qobject_cast<QToolButton*>(page.MeasView()->indexWidget(report->index(0, 9)));
  ASSERT_NE(userInfo, nullptr);
  EXPECT_TRUE(userInfo->isEnabled());

  QByteArray body;
  {
    zQDataStream out(&body, QIODevice::WriteOnly);
    ASSERT_TRUE(page.SaveToStream(&out, false, true, -1, -1, nullptr));
    out.Close();
  }
  LaSubWindow reopened;
  zQDataStream in(&body, QIODevice::ReadOnly);
  ASSERT_TRUE(reopened.LoadFromStream(&in, 0)) << reopened.LastFileError().toStdString();
  reopened.EndFileLoad();
  ASSERT_NE(reopened.MeasReport(), nullptr);
  EXPECT_EQ(reopened.MeasReport()->Row(0).Type(), 1);
  EXPECT_EQ(reopened.MeasReport()->index(0, 1).data().toString(), report->index(0, 1).data().toString());
}

TEST_F(LaPageReports, TransitionReportFromItsMenuIsSearchedFromTheBar) {
  QAction* all = page.findChild<QAction*>("acTransAllLabels");
  ASSERT_NE(all, nullptr);
  all->trigger();
  LaTransitionReport* report = page.TransitionReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(page.ReportView()->Model(), report);
  EXPECT_EQ(page.ShownReportName(), "Transition Report");
  ASSERT_GT(report->rowCount(), 10);
  // Search channel 2's column for "1" downwards from the top: the first
  // row where it is high.
  auto* text = page.findChild<QLineEdit*>("edText1");
  ASSERT_NE(text, nullptr);
  text->setText("1");
  int finished = 0;
  QObject::connect(page.SearchHandler(), &AdvSearchHandler::sig_SearchFinished, [&] { ++finished; });
  QTest::mouseClick(page.findChild<QToolButton*>("bnSearchDown"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
  const QModelIndex current = page.ReportView()->CurrentRow();
  ASSERT_TRUE(current.isValid());
  EXPECT_EQ(current.data().toString().contains('1'), true);
  EXPECT_TRUE(page.Waveform()->isEnabled());
}
