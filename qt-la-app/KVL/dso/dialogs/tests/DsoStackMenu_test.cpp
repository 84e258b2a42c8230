#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dso/dialogs/DsoActivityDlg.h"
#include "dso/dialogs/DsoStackMenu.h"
#include "dso/dialogs/tests/DsoDialogTestBench.h"

namespace {

class DsoStackMenuTest : public DsoDialogTestBench {};

TEST_F(DsoStackMenuTest, OpensTheSettingsAgainAfterARouteSwitchAndOneMonitor) {
  UseRoute(false);
  QMainWindow window;
  auto* entry = new DsoStackMenu(&window);
  entry->AddTo(window.menuBar());
  auto* settings = window.findChild<QAction*>("actionStackDsoSettings");
  ASSERT_NE(settings, nullptr);
  QStringList titles;
  // Settings -> route dialog -> generic, OK; the settings open again; Cancel.
  WhenModalShown([&titles](QWidget* dialog) {
    titles << dialog->windowTitle();
    WhenModalShown([&titles](QWidget* route) {
      titles << route->windowTitle();
      QTest::mouseClick(route->findChild<QRadioButton*>("rdV2"), Qt::LeftButton);
      WhenModalShown([&titles](QWidget* again) {
        titles << again->windowTitle();
        QTest::mouseClick(again->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
      });
      QTest::mouseClick(route->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->findChild<QPushButton*>("bnDsoStackRoute"), Qt::LeftButton);
  });
  settings->trigger();
  EXPECT_EQ(titles, QStringList({"Stack External DSO Settings", "DSO Stack", "Stack External DSO Settings"}));
  EXPECT_TRUE(UseDsoStackV2());
  EXPECT_FALSE(entry->Settings().connected);

  auto* activity = window.findChild<QAction*>("actionDsoActivity");
  ASSERT_NE(activity, nullptr);
  activity->trigger();
  activity->trigger();
  EXPECT_EQ(window.findChildren<DsoStackV2::DsoActivityDlg*>().size(), 1);
}

}  // namespace
