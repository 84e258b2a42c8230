#include "widgets/dialogs/ZqAbout.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <memory>

#include "WaitFor.h"
#include "widgets/dialogs/ZqUpdateChecker.h"
#include "zqplatform/Sleep.h"

namespace {

QString Notice(int flags) { return flags == 255 ? "MIPI notice" : QString(); }

class ZqAboutTest : public ::testing::Test {
 protected:
  void SetUp() override { zqplatform::setSleepScale(0.01); }  // the 10 s wait becomes 100 ms
  void TearDown() override { zqplatform::setSleepScale(1); }
};

TEST_F(ZqAboutTest, ShowsProductVersionRightsAndNoticesAndNeverOffersAnUpdate) {
  ZqAbout::SetTrademarkSource(Notice);
  ZqAbout about;
  ZqAbout::SetTrademarkSource(nullptr);
  EXPECT_EQ(about.windowTitle(), "About ");
  EXPECT_EQ(about.findChild<QLabel*>("lbName")->text(), "Sylvanter/Logic Analyzer Series (x64)");
  EXPECT_EQ(about.findChild<QLabel*>("lbVersion")->text(), "Version 2.2.8");
  EXPECT_TRUE(
      about.findChild<QLabel*>("lbRights")->text().contains(QString::number(QDate::currentDate().year())));
  const QString notice = about.findChild<QLabel*>("lbTrademarks")->text();
  EXPECT_TRUE(notice.startsWith("MIPI notice\n\n")) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromUtf8("MIPI\u00AE")));

  about.show();
  auto* status = about.findChild<QLabel*>("lbUpdateAvailable");
  auto* update = about.findChild<QPushButton*>("bnUpdate");
  EXPECT_EQ(status->text(), "Checking for new updates.");
  EXPECT_FALSE(status->isVisible());
  EXPECT_FALSE(update->isVisible());
  // The dots grow one per tick while the check runs.
  EXPECT_TRUE(WaitFor([status] { return status->text() != "Checking for new updates."; }, 5000));
  EXPECT_TRUE(WaitFor([status] { return status->text() == "The Software is the latest version!"; }, 5000));
  EXPECT_FALSE(update->isVisible());
  EXPECT_FALSE(status->isVisible());
}

TEST_F(ZqAboutTest, DotsCycleFromNoneToSix) {
  zqplatform::setSleepScale(1);  // the check must not end during the ticks
  ZqAbout about;
  auto* status = about.findChild<QLabel*>("lbUpdateAvailable");
  QStringList seen;
  for (int i = 0; i < 8; ++i) {
    QMetaObject::invokeMethod(&about, "on_UpdateNewVersionText");
    seen << QString::number(status->text().size() - int(qstrlen(ZqAbout::CheckingText)));
  }
  EXPECT_EQ(seen, (QStringList{"1", "2", "3", "4", "5", "6", "0", "1"}));
  about.findChild<QPushButton*>("bnClose")->click();
}

// The checker outlives a dialog closed during its wait and ends alone.
TEST_F(ZqAboutTest, ClosingEarlyLeavesTheCheckerToEndAlone) {
  QPointer<ZqUpdateChecker> checker;
  {
    ZqAbout about;
    checker = about.Checker();
    about.findChild<QPushButton*>("bnClose")->click();
  }
  ASSERT_FALSE(checker.isNull());
  EXPECT_TRUE(checker->StopRequested);
  EXPECT_TRUE(WaitFor([&checker] { return checker.isNull(); }, 5000));
}

}  // namespace
