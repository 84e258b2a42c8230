// The cursor tab's delete and move-to menus, the zoom-strip choice and the
// capture browser of the tool bar.
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"

#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QStringList Texts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text();
  return texts;
}

QStringList VisibleCursorEntries(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions())
    if (a->data().toInt() >= 4096 && a->isVisible()) texts << a->text();
  return texts;
}

TEST(LaToolBarCursors, MenusOfferTheShownCursors) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  struct Case {
    const char* name;
    QString shown;  // letters of the shown cursors
    QStringList deleteEntries;
    bool deleteEnabled;
    bool addEnabled;
  };
  const Case cases[] = {
      {"defaults",
       "ABCDE",
       {"Delete All", "Cursor A", "Cursor B", "Cursor C", "Cursor D", "Cursor E"},
       true,
       true},
      {"trigger only", "T", {"Delete All"}, false, true},
      {"all", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}, true, false},
  };
  for (const Case& c : cases) {
    CURSOR_INFO info;
    info.SetDefaults();
    for (int i = 0; i < 26; ++i) info.enabled[i] = c.shown.contains(QChar('A' + i));
    bar.on_CursorUpdate(&info);
    if (!c.deleteEntries.isEmpty()) {
      EXPECT_EQ(Texts(bar.DelCursorMenu()), c.deleteEntries) << c.name;
    }
    EXPECT_EQ(bar.Form()->bnDelCursor->isEnabled(), c.deleteEnabled) << c.name;
    EXPECT_EQ(bar.Form()->bnAddCursor->isEnabled(), c.addEnabled) << c.name;
    QStringList moveTo;
    for (QChar l : c.shown) moveTo << "Cursor " + QString(l);
    EXPECT_EQ(VisibleCursorEntries(bar.MoveToMenu()), moveTo) << c.name;
  }
  // All 26 set ("T" included) is not offered for deletion.
  EXPECT_EQ(Texts(bar.DelCursorMenu()).size(), 26);
  EXPECT_FALSE(Texts(bar.DelCursorMenu()).contains("Cursor T"));
}

TEST(LaToolBarCursors, DeleteEntriesSendTheirCursors) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  CURSOR_INFO info;
  info.SetDefaults();
  info.enabled[25] = true;
  bar.on_CursorUpdate(&info);
  std::vector<int> sent;
  QObject::connect(&bar, &LaToolBar::sigDelCursor_clicked, [&](int i) { sent.push_back(i); });
  bar.DelCursorMenu()->actions().at(0)->trigger();
  std::vector<int> all;
  for (int i = 0; i < 26; ++i)
    if (i != 19) all.push_back(i);
  EXPECT_EQ(sent, all);
  sent.clear();
  // Entries stay usable while the menu is rebuilt by the deletions.
  QList<QAction*> picked;
  for (QAction* a : bar.DelCursorMenu()->actions())
    if (a->text() == "Cursor Z" || a->text() == "Cursor C") picked << a;
  for (QAction* a : picked) {
    bar.DelCursorMenu()->triggered(a);
    info.enabled[sent.back()] = false;
    bar.on_CursorUpdate(&info);
  }
  EXPECT_EQ(sent, (std::vector<int>{2, 25}));
}

TEST(LaToolBarCursors, MoveToMenuOfEachPageKind) {
  for (int kind : {1, 2}) {
    LaToolBar bar;
    bar.SetupForPageKind(kind);
    std::vector<int> data;
    for (QAction* a : bar.MoveToMenu()->actions())
      if (!a->isSeparator()) data.push_back(a->data().toInt());
    std::vector<int> expected =
        kind == 1 ? std::vector<int>{0, 1, 2, 3, 4, 5, 6} : std::vector<int>{0, 1, 3, 4, 6};
    for (int i = 0; i < 26; ++i) expected.push_back(4096 + i);
    EXPECT_EQ(data, expected) << kind;
    QAction* sent = nullptr;
    QObject::connect(&bar, &LaToolBar::sig_MoveToAction, [&](QAction* a) { sent = a; });
    QAction* last = bar.MoveToMenu()->actions().back();
    last->trigger();
    EXPECT_EQ(sent, last);
  }
}

TEST(LaToolBarCursors, ZoomChoiceIsCheckedByItsSelection) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  auto checked = [&] {
    QStringList texts;
    for (QAction* a : bar.ZoomMenu()->actions())
      if (a->isChecked()) texts << a->text();
    return texts;
  };
  bar.on_UpdateZoomWnd(0);
  EXPECT_EQ(checked(), QStringList{"Selected Labels"});
  bar.on_UpdateZoomWnd(-1);
  EXPECT_EQ(checked(), QStringList{"Disable"});
  int chosen = 99;
  QObject::connect(&bar, &LaToolBar::sig_UpdateZoomWnd, [&](int sel) { chosen = sel; });
  for (QAction* a : bar.ZoomMenu()->actions())
    if (a->text() == "Overlapped All Waveform") bar.ZoomMenu()->triggered(a);
  EXPECT_EQ(chosen, -2);
  EXPECT_EQ(checked(), QStringList{"Overlapped All Waveform"});
}

TEST(LaToolBarCursors, BrowseButtonsMoveWithinTheCaptures) {
  LaToolBar bar;
  bar.SetupForPageKind(3);
  std::vector<int> sent;
  QObject::connect(&bar, &LaToolBar::sig_WaveBrowseIndexChanged, [&](int i) { sent.push_back(i); });
  // Nothing to browse: the buttons do nothing.
  bar.on_bnBrowsePrev_clicked();
  bar.on_bnBrowseNext_clicked();
  bar.on_spBrowse_valueChanged(1);
  EXPECT_TRUE(sent.empty());
  // Capture 2 of 3 shown; showing it sends nothing.
  bar.SetBrowse(3, 2);
  EXPECT_TRUE(sent.empty());
  bar.on_bnBrowsePrev_clicked();
  bar.on_bnBrowseNext_clicked();
  bar.Form()->spBrowse->setValue(3);
  bar.on_spBrowse_valueChanged(4);
  EXPECT_EQ(sent, (std::vector<int>{0, 2, 2}));
  sent.clear();
  bar.SetBrowse(3, 3);
  bar.on_bnBrowseNext_clicked();
  bar.SetBrowse(3, 1);
  bar.on_bnBrowsePrev_clicked();
  EXPECT_TRUE(sent.empty());
}

}  // namespace
