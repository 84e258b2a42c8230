#include "la/settings/LaCursorMove.h"
#include "la/toolbar/LaPopupScrollBar.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/waveform/WaveformArea.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(LaToolBarMenus, EachPageKindHangsItsMenus) {
  struct Case {
    int kind;
    bool quickSet, window, pxWindow, cursorMove;
  };
  for (const Case& c : std::vector<Case>{
           {1, true, false, false, true}, {2, false, true, false, false}, {3, false, true, true, false}}) {
    LaToolBar bar;
    bar.SetupForPageKind(c.kind);
    EXPECT_EQ(bar.QuickSetMenu() != nullptr, c.quickSet) << c.kind;
    EXPECT_EQ(bar.WindowMenu() != nullptr, c.window) << c.kind;
    EXPECT_EQ(bar.PxWindowMenu() != nullptr, c.pxWindow) << c.kind;
    EXPECT_EQ(bar.CursorMove() != nullptr, c.cursorMove) << c.kind;
    if (c.quickSet) {
      EXPECT_EQ(bar.Form()->bnQuickEnv->menu(), bar.QuickSetMenu());
    }
    if (c.window) {
      EXPECT_EQ(bar.Form()->bnWindow->menu(), bar.WindowMenu());
      EXPECT_EQ(bar.WindowMenu()->font().family(), "Arial");
      EXPECT_TRUE(bar.WindowMenu()->styleSheet().startsWith("QMenu::item:checked{"));
    }
    if (c.pxWindow) {
      EXPECT_EQ(bar.Form()->bnWindowPX->menu(), bar.PxWindowMenu());
    }
    // The threshold popup exists on every kind and stays hidden.
    ASSERT_NE(bar.ThresPopup(), nullptr);
    EXPECT_FALSE(bar.ThresPopup()->isVisible());
  }
}

TEST(LaToolBarMenus, LaMenusAndPanelAreBuiltOnce) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  QMenu* quick = bar.QuickSetMenu();
  LaCursorMove* move = bar.CursorMove();
  bar.SetupForPageKind(1);
  EXPECT_EQ(bar.QuickSetMenu(), quick);
  EXPECT_EQ(bar.CursorMove(), move);
  EXPECT_EQ(bar.findChildren<LaCursorMove*>().size(), 1);
  EXPECT_EQ(bar.findChildren<LaPopupScrollBar*>().size(), 1);
}

TEST(LaToolBarMenus, PaWindowMenuIsMadeAnewWithoutLeakingTheOld) {
  LaToolBar bar;
  bar.SetupForPageKind(3);
  bar.SetupForPageKind(3);
  // The tool bar's own menus: help, and one Window and one PX Window menu.
  int windowMenus = 0;
  for (QMenu* m : bar.findChildren<QMenu*>())
    windowMenus += m->styleSheet().startsWith("QMenu::item:checked{");
  EXPECT_EQ(windowMenus, 2);
}

TEST(LaToolBarMenus, QuickSetEntrySplitsItsData) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  QAction* entry = bar.QuickSetMenu()->addAction("I2C");
  entry->setData((3 << 16) | 0x1234);
  QSignalSpy spy(&bar, &LaToolBar::sig_QuickEnvSelectQRX);
  entry->trigger();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 0x34);
  EXPECT_EQ(spy[0][1].toInt(), 3);
}

struct WindowCase {
  bool px;  // the PX Window menu, else the PA Window menu
  int data;
  bool checked;
  std::vector<const char*> emitted;  // emitted, in any order
  QVariant arg;                      // argument of the last one
};

TEST(LaToolBarMenus, WindowEntriesEmitByTheirData) {
  const char* search = SIGNAL(sig_bnShowSearchResult_clicked(bool));
  const char* trigger = SIGNAL(sig_bnPaShowTrigger_clicked(bool));
  const char* statistic = SIGNAL(sig_bnPaShowStatistic_clicked(bool));
  const char* bookmark = SIGNAL(sig_bnPaShowBookmark_clicked(bool));
  const char* table = SIGNAL(sig_TableView_Show(int));
  const char* extra = SIGNAL(sig_bnPaShowExtraRuntimeWnd_clicked(int));
  const char* ate = SIGNAL(sig_PxATERptWndToggle(bool));
  const char* layout = SIGNAL(sig_PxAdjLayout(int));
  const std::vector<WindowCase> cases = {
      {false, 0, true, {search, trigger, statistic, bookmark}, true},
      {false, -1, true, {search, trigger, statistic, bookmark}, false},  // below 0: shown unchecked
      {false, 3, true, {table}, 1},
      {false, 256, true, {extra}, 256},
      {false, 1, true, {}, {}},
      {false, 768, true, {extra}, 768},
      {true, 768, true, {ate}, true},
      {true, 4096, false, {layout}, 4096},
      {true, 4, true, {table}, 2},
      {true, 300, true, {extra}, 300},
      {true, 0, false, {search, trigger, statistic, bookmark}, false},
  };
  const std::vector<const char*> all = {search, trigger, statistic, bookmark, table, extra, ate, layout};
  for (const WindowCase& c : cases) {
    LaToolBar bar;
    bar.SetupForPageKind(3);
    QMenu* menu = c.px ? bar.PxWindowMenu() : bar.WindowMenu();
    QAction* entry = menu->addAction("entry");
    entry->setCheckable(true);
    entry->setChecked(!c.checked);
    entry->setData(c.data);
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char* s : all) spies.push_back(std::make_unique<QSignalSpy>(&bar, s));
    entry->trigger();  // toggles to c.checked
    for (size_t i = 0; i < all.size(); ++i) {
      const bool expected = std::find(c.emitted.begin(), c.emitted.end(), all[i]) != c.emitted.end();
      EXPECT_EQ(spies[i]->count(), expected ? 1 : 0) << c.px << " " << c.data << " " << all[i];
      if (expected && c.arg.isValid()) {
        EXPECT_EQ(spies[i]->at(0)[0], c.arg) << c.data << " " << all[i];
      }
    }
  }
}

TEST(LaToolBarMenus, CursorMovePanelFollowsThePageArea) {
  // The page builds its tool bar before its waveform area.
  QWidget page;
  auto* bar = new LaToolBar(&page);
  bar->SetupForPageKind(1);
  auto* area = new WaveformArea(1, 64, 2, &page);
  QCoreApplication::processEvents();
  ASSERT_NE(bar->CursorMove(), nullptr);
  EXPECT_EQ(bar->CursorMove()->WaveformAreaObject(), area);
  area->AddChannelLabel("CH0", 0);
  area->AddChannelLabel("CH1", 1);
  emit area->sig_LabelUpdate(area->Label(0), area->LabelCount(), nullptr);
  EXPECT_EQ(bar->CursorMove()->LabelCount(), 2);
  QSignalSpy move(bar->CursorMove(), &LaCursorMove::sig_CursorMoveByEdge);
  QTest::mouseClick(bar->CursorMove()->findChild<QToolButton*>("bnLeft"), Qt::LeftButton);
  ASSERT_EQ(move.count(), 1);
  EXPECT_FALSE(move[0][3].toBool());
}

TEST(LaToolBarMenus, RetranslationKeepsTheCursorMoveChoices) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  auto* kinds = bar.CursorMove()->findChild<QComboBox*>("cbMoveType");
  ASSERT_EQ(kinds->count(), 4);
  kinds->setCurrentIndex(3);
  bar.RetranslateToolBar();
  bar.RetranslateToolBar();
  EXPECT_EQ(kinds->count(), 4);
  EXPECT_EQ(kinds->currentIndex(), 3);
  EXPECT_EQ(kinds->itemText(3), "Search Pulse Width");
}

}  // namespace

namespace {

TEST(LaToolBarMenus, ThresholdSlidersSetBothPodsAndTheButtonText) {
  struct Case {
    int position1, position2;
    int mv0, mv1;
    const char* text;
  };
  // Positions map to -1 V + 0.1 V a step, at most 3.3 V.
  const std::vector<Case> cases = {
      {28, 28, 1800, 1800, "Threshold\n1.8 V"},
      {28, 43, 1800, 3300, "Threshold\n1.8 V, 3.3 V"},
      {100, 0, 3300, -1000, "Threshold\n3.3 V, -1 V"},  // capped at the largest value
  };
  for (const Case& c : cases) {
    LaToolBar bar;
    bar.SetupForPageKind(1);
    LaPopupScrollBar* popup = bar.ThresPopup();
    popup->SetValueMapping(3.3, -1.0, 0.1, 2, "%1");
    auto* slider1 = popup->findChild<QSlider*>("slSlider");
    auto* slider2 = popup->findChild<QSlider*>("slSlider2");
    slider1->setRange(0, 100);
    slider2->setRange(0, 100);
    slider1->setValue(c.position1);
    slider2->setValue(c.position2 == 50 ? 51 : 50);
    QSignalSpy spy(&bar, &LaToolBar::sig_ThresholdChanged);
    slider2->setValue(c.position2);
    ASSERT_EQ(spy.count(), 2) << c.text;
    EXPECT_EQ(spy[0][0].toInt(), c.mv0);
    EXPECT_EQ(spy[0][1].toInt(), 0);
    EXPECT_EQ(spy[1][0].toInt(), c.mv1);
    EXPECT_EQ(spy[1][1].toInt(), 1);
    EXPECT_EQ(bar.Form()->bnLaThreshold->text(), QString(c.text));
  }
}

}  // namespace

namespace {

TEST(LaToolBarMenus, PaCaptureModeNamesCoverEveryMode) {
  LaToolBar bar;
  bar.SetupForPageKind(2);
  const std::vector<std::pair<int, const char*>> cases = {{-5, " Protocol Analyzer "},
                                                          {0, " Protocol Analyzer "},
                                                          {1, " Protocol Logger(HDD)"},
                                                          {2, " Protocol Monitor "},
                                                          {9, " Protocol Monitor "}};
  for (const auto& c : cases) {
    bar.SetPaCaptureModeText(c.first);
    EXPECT_EQ(bar.Form()->bnPaMemory->text(), QString(c.second)) << c.first;
    EXPECT_EQ(bar.Form()->bnPaMemory->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(bar.Form()->bnPaMemory->maximumSize(), QSize(16777215, 16777215));
  }
}

}  // namespace
