// The protocol-analyzer and ziziderov controls of the tool bar.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"

namespace {

int LineWidthFor(const char* text) { return QFontMetrics(QFont("Arial", 9)).horizontalAdvance(text); }

TEST(LaToolBarPaFunctions, LineEditAcceptsOnlyRecordsThatExist) {
  LaToolBar bar;
  bar.SetupForPageKind(2);
  bar.SetTotalLineCount(120);
  EXPECT_EQ(bar.Form()->bnPaTotalLine->text(), "/ 120");
  QLineEdit* line = bar.Form()->bnPaLine;
  bar.show();
  line->setFocus();
  QSignalSpy spy(&bar, &LaToolBar::sig_bnPALineTextEdited);
  const struct {
    const char* typed;
    bool sent;
  } cases[] = {{"0", false}, {"121", false}, {"120", true}, {"7", true}};
  for (const auto& c : cases) {
    line->clear();
    QTest::keyClicks(line, c.typed);
    const bool red = line->styleSheet() == "border: 1px solid red";
    EXPECT_EQ(red, !c.sent) << c.typed;
    if (c.sent) {
      ASSERT_FALSE(spy.isEmpty()) << c.typed;
      EXPECT_EQ(spy.last()[0].toString(), c.typed);
    }
  }
  // "120" and "7" each reach the page once whole (keystrokes of 1 and 12 too).
  EXPECT_FALSE(spy.isEmpty());
}

TEST(LaToolBarPaFunctions, CurrentLineSizesTheEditForOneMoreDigit) {
  LaToolBar bar;
  bar.SetupForPageKind(2);
  bar.SetCurrentLineText(7);
  EXPECT_EQ(bar.Form()->bnPaLine->text(), "7");
  EXPECT_EQ(bar.Form()->bnPaLine->width(), LineWidthFor("9999"));
  bar.SetCurrentLineText(12345);
  EXPECT_EQ(bar.Form()->bnPaLine->width(), LineWidthFor("123459"));
  bar.SetCurrentLineText(-1);
  EXPECT_EQ(bar.Form()->bnPaLine->text(), "12345");
}

TEST(LaToolBarPaFunctions, ReportListEmitsTheFourShowSignalsWithItsState) {
  LaToolBar bar;
  bar.SetupForPageKind(2);
  QAction* list = bar.WindowMenu()->actions().at(0);
  EXPECT_EQ(list->text(), "Report List");
  EXPECT_TRUE(list->isChecked());
  QSignalSpy search(&bar, &LaToolBar::sig_bnShowSearchResult_clicked);
  QSignalSpy trigger(&bar, &LaToolBar::sig_bnPaShowTrigger_clicked);
  QSignalSpy statistic(&bar, &LaToolBar::sig_bnPaShowStatistic_clicked);
  QSignalSpy bookmark(&bar, &LaToolBar::sig_bnPaShowBookmark_clicked);
  list->trigger();  // unchecks
  list->trigger();  // checks again
  for (QSignalSpy* spy : {&search, &trigger, &statistic, &bookmark}) {
    ASSERT_EQ(spy->count(), 2);
    EXPECT_FALSE(spy->at(0)[0].toBool());
    EXPECT_TRUE(spy->at(1)[0].toBool());
  }
}

TEST(LaToolBarPaFunctions, ExtraWindowsAreAddedOnceAndRemovedWithTheEthernetEntries) {
  LaToolBar bar;
  bar.SetupForPageKind(2);
  QMenu* menu = bar.WindowMenu();
  const int before = menu->actions().size();
  EXPECT_EQ(before, 9);
  bar.AddExtraRuntimeWindow(QIcon(), "CAN Monitor", 300);
  bar.AddExtraRuntimeWindow(QIcon(), "CAN Monitor again", 300);
  EXPECT_EQ(menu->actions().size(), before + 1);
  QSignalSpy extra(&bar, &LaToolBar::sig_bnPaShowExtraRuntimeWnd_clicked);
  QSignalSpy ethernet(&bar, &LaToolBar::sig_bnEthernetReport_clicked);
  menu->actions().at(7)->trigger();
  EXPECT_EQ(ethernet.count(), 1);
  ASSERT_EQ(extra.count(), 1);
  EXPECT_EQ(extra[0][0].toInt(), 256);
  bar.RemoveExtraRuntimeWindows();
  QStringList left;
  for (QAction* a : menu->actions()) left << a->text();
  EXPECT_FALSE(left.contains("Export AVTP Media..."));
  EXPECT_FALSE(left.contains("Ethernet Report..."));
  EXPECT_FALSE(left.contains("RCP Endpoint Settings..."));
  EXPECT_FALSE(left.contains("CAN Monitor"));
  EXPECT_TRUE(left.contains("Show Secondary Report"));
}

TEST(LaToolBarPaFunctions, ChangeWindowMenuNamesTheSingleReports) {
  LaToolBar bar;
  bar.SetupForPageKind(2);
  const QList<QAction*> a = bar.WindowMenu()->actions();
  bar.on_ChangeWindowMenu({"Host", "Device"});
  EXPECT_EQ(a[3]->text(), "Show Host Report");
  EXPECT_EQ(a[4]->text(), "Show Device Report");
  bar.on_ChangeWindowMenu({"Host"});
  EXPECT_EQ(a[3]->text(), "Show Main Report");
  EXPECT_EQ(a[4]->text(), "Show Secondary Report");
  bar.on_ChangeWindowMenu({});
  EXPECT_EQ(a[3]->text(), "Show Main Report");
}

TEST(LaToolBarPaFunctions, WaveformModeTwoLeavesNoMenuAndDisplayZero) {
  LaToolBar bar;
  bar.SetupForPageKind(2);
  ASSERT_NE(bar.Form()->bnPaWaveform->menu(), nullptr);
  bar.SetPaWaveformMode(1);
  EXPECT_EQ(bar.WfmDisplayMenu()->actions().size(), 4);
  QSignalSpy spy(&bar, &LaToolBar::sig_bnIncludeWavefrom);
  bar.WfmDisplayMenu()->actions().at(2)->trigger();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 2);
  EXPECT_EQ(bar.IncludeWaveformIndex(), 2);
  bar.SetPaWaveformMode(2);
  EXPECT_EQ(bar.Form()->bnPaWaveform->menu(), nullptr);
  EXPECT_EQ(bar.IncludeWaveformIndex(), 0);
  EXPECT_FALSE(bar.Form()->tbTag->isEnabled());
  EXPECT_EQ(LaToolBar::IncludeWaveformText(2, 0), "No Support Waveforms ");
}

TEST(LaToolBarPaFunctions, EscapeEmptiesTheSearchEditAndResetsTheSearch) {
  for (int kind : {2, 3}) {
    LaToolBar bar;
    bar.SetupForPageKind(kind);
    bar.show();
    QLineEdit* edit = kind == 2 ? bar.Form()->bnPaSearchEdit : bar.Form()->bnEaSearchEdit;
    edit->setText("ACK");
    QSignalSpy spy(&bar, &LaToolBar::sig_bnSearchChange);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(edit->text().isEmpty()) << kind;
    ASSERT_EQ(spy.count(), 1) << kind;
    EXPECT_TRUE(spy[0][0].toString().isEmpty());
  }
}

TEST(LaToolBarPaFunctions, ZiziderovProtocolTextKeepsTheLastName) {
  LaToolBar bar;
  bar.SetupForPageKind(3);
  bar.SetZiziderovProtocolText("I3C");
  bar.SetZiziderovProtocolText(QString());
  EXPECT_EQ(bar.Form()->bnEaDevPtc->text(), "Protocol: I3C");
}

}  // namespace
