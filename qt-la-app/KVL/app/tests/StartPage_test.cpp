#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "PageWindowFixture.h"
#include "WaitFor.h"
#include "widgets/startpage/RecentFileWidget.h"
#include "widgets/startpage/kvlNewPageWidget.h"
#include "widgets/startpage/kvlStartMenu.h"

namespace {

class StartPageWindow : public PageWindowTest {
 protected:
  QToolButton* chooserButton(const char* name) const {
    return window->newPageChooser()->findChild<QToolButton*>(name);
  }
  // Where the start page's window belongs: centred on the primary screen.
  QPoint centredPosition() const {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect own(0, 0, 520, 721);
    return {(screen.left() + screen.right()) / 2 - (own.left() + own.right()) / 2,
            (screen.top() + screen.bottom()) / 2 - (own.top() + own.bottom()) / 2};
  }
  // New pages hold an unsaved demonstration capture; closing them would ask.
  void markAllSaved() const {
    for (int i = 0; i < window->PageCount(); ++i) window->PageAt(i)->SetModified(false);
  }
  void expectStartPage() const {
    EXPECT_TRUE(window->startMenu()->isVisible());
    EXPECT_FALSE(window->mdiArea()->isVisible());
    EXPECT_FALSE(window->newPageChooser()->isVisible());
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(520, 721));
    // The platform may shift the frame by its border; the window is centred
    // all the same.
    EXPECT_LE((window->pos() - centredPosition()).manhattanLength(), 4)
        << window->pos().x() << "," << window->pos().y();
  }
};

TEST_F(StartPageWindow, NewUserRoadFromTheStartPageToPagesAndBack) {
  const QStringList recent{folder.file("run1.KWF"), folder.file("y.bin")};
  window->WriteRecentFiles(recent);
  window->WindowShown = true;
  window->on_CheckToolbarEnable();
  expectStartPage();
  EXPECT_EQ(window->startMenu()->RecentFiles(), recent);
  EXPECT_EQ(window->startPageState, 0);

  QTest::mouseClick(window->startMenu()->findChild<QToolButton*>("bnAddLA"), Qt::LeftButton);
  ASSERT_EQ(window->PageCount(), 1);
  EXPECT_FALSE(window->startMenu()->isVisible());
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(window->startPageState, 1);
  ASSERT_TRUE(window->newPageChooser()->isVisible());
  // The chooser sits right of the tab bar, on its height.
  auto* bar = window->mdiArea()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  const QRect barRect(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
  const QRect chooserRect = window->newPageChooser()->geometry();
  EXPECT_GT(chooserRect.left(), barRect.right());
  EXPECT_LE(chooserRect.right(),
            window->mdiArea()->mapTo(window.get(), QPoint(window->mdiArea()->width(), 0)).x());
  EXPECT_NEAR(chooserRect.center().y(), barRect.center().y(), 1);
  EXPECT_TRUE(chooserButton("bnAddLA")->isEnabled());

  // The chooser makes pages until four are open.
  QTest::mouseClick(chooserButton("bnAddLA"), Qt::LeftButton);
  QTest::mouseClick(chooserButton("bnAddPA"), Qt::LeftButton);
  window->onAddLA_triggered();
  ASSERT_EQ(window->PageCount(), 4);
  EXPECT_FALSE(chooserButton("bnAddLA")->isEnabled());
  EXPECT_FALSE(chooserButton("bnAddPA")->isEnabled());
  markAllSaved();
  window->on_actionClose_triggered();
  ASSERT_TRUE(WaitFor([&] { return window->PageCount() == 3 && chooserButton("bnAddLA")->isEnabled(); }));
  EXPECT_TRUE(chooserButton("bnAddPA")->isEnabled());

  markAllSaved();
  window->on_actionClose_All_triggered();
  ASSERT_TRUE(WaitFor([&] { return window->startMenu()->isVisible(); }));
  EXPECT_EQ(window->PageCount(), 0);
  expectStartPage();
  EXPECT_EQ(window->startMenu()->RecentFiles(), recent);
}

TEST_F(StartPageWindow, LastRunRestoreKeepsTheWindowWhereItIs) {
  window->WindowShown = true;
  window->on_CheckToolbarEnable();
  window->onAddLA_triggered();
  ASSERT_EQ(window->PageCount(), 1);
  window->showNormal();
  window->setGeometry(50, 60, 900, 700);
  const QRect before = window->geometry();
  window->RestorePending = true;
  markAllSaved();
  window->on_actionClose_All_triggered();
  ASSERT_TRUE(WaitFor([&] { return window->startMenu()->isVisible(); }));
  EXPECT_EQ(window->geometry(), before);
  window->RestorePending = false;
}

TEST_F(StartPageWindow, EditedRecentListIsStoredAndShown) {
  window->WindowShown = true;
  window->on_CheckToolbarEnable();
  const QStringList kept{folder.file("a.KWF"), folder.file("c.KWF")};
  emit window->startMenu()->sig_UpdateRecentList(kept);
  QStringList stored;
  window->ReadRecentFiles(stored);
  EXPECT_EQ(stored, kept);
  EXPECT_EQ(window->startMenu()->RecentFiles(), kept);
  EXPECT_TRUE(window->startMenu()->Entry(1)->isVisible());
  EXPECT_FALSE(window->startMenu()->Entry(2)->isVisible());
}

}  // namespace
