// The oscilloscope link controls of the LA tool bar: what the page reports
// of its oscilloscope, the phase delay menu and the activity monitor.
#include "la/page/LaDsoDialogHooks.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(LaToolBarDso, TheReportedOscilloscopeShowsOnTheButtonAndLabel) {
  struct Case {
    const char* serial;
    int channels;
    bool checked;
    const char* label;
  };
  const Case cases[] = {
      {"", 4, false, "Demo"},
      {"ABC123", 0, false, "Demo(ABC123)"},
      {"  ", 0, false, "Demo"},
      {"TDS2024 C01", 2, true, "TDS2024 C01"},
  };
  LaToolBar bar;
  bar.SetupForPageKind(1);
  for (const Case& c : cases) {
    bar.Form()->tabWidget->setCurrentIndex(0);
    bar.on_DsoDataUpdate(c.serial, c.channels);
    EXPECT_EQ(bar.Form()->pbConnectDSO->isChecked(), c.checked) << c.serial;
    EXPECT_EQ(bar.Form()->lbDSO_SN->text(), c.label) << c.serial;
    if (c.checked) {
      EXPECT_EQ(bar.Form()->tabWidget->currentWidget(), bar.Form()->tbLACapture);
    }
  }
}

TEST(LaToolBarDso, PhaseDelayTextsAreWholePsZeroOrAbove) {
  struct Case {
    const char* text;
    bool ok;
    qint64 ps;
  };
  const Case cases[] = {{" 250 ", true, 250}, {"0", true, 0}, {"-5", false, 0},
                        {"12ps", false, 0},   {"", false, 0}, {"1.5", false, 0}};
  for (const Case& c : cases) {
    qint64 ps = -1;
    EXPECT_EQ(LaToolBar::ParsePhaseDelay(c.text, &ps), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ps, c.ps) << c.text;
    }
  }
}

// Answers the next modal dialog: an input dialog gets text and OK, a
// message box is noted and closed.
void AnswerNextDialog(const QString& text, QString* boxText) {
  QTimer::singleShot(0, [text, boxText] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* input = qobject_cast<QInputDialog*>(modal)) {
      input->setTextValue(text);
      input->accept();
      // A refused value opens the warning next.
      QTimer::singleShot(0, [boxText] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          *boxText = box->text();
          box->accept();
        }
      });
    } else if (modal) {
      QTimer::singleShot(0, [text, boxText] { AnswerNextDialog(text, boxText); });
    } else {
      QTimer::singleShot(10, [text, boxText] { AnswerNextDialog(text, boxText); });
    }
  });
}

TEST(LaToolBarDso, PhaseDelayMenuEmitsOnlyAcceptedDelays) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  QMenu* menu = bar.Form()->pbPhaseDelay->menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  QSignalSpy set(&bar, &LaToolBar::sigSetDsoPhase);
  QSignalSpy reset(&bar, &LaToolBar::sigResetDsoPhase);
  for (const char* refused : {"-5", "12ps"}) {
    QString box;
    AnswerNextDialog(refused, &box);
    menu->actions()[1]->trigger();
    EXPECT_EQ(box, "Enter the delay in ps, zero or above.") << refused;
  }
  EXPECT_EQ(set.count(), 0);
  QString box;
  AnswerNextDialog(" 250 ", &box);
  menu->actions()[1]->trigger();
  ASSERT_EQ(set.count(), 1);
  EXPECT_EQ(set.last().at(0).toLongLong(), 250);
  EXPECT_TRUE(box.isEmpty());
  // The label follows the page's report, not the typing.
  EXPECT_NE(bar.Form()->pbPhaseDelay->text(), "250 ps");
  bar.on_DsoStackInfoUpdate(250);
  EXPECT_EQ(bar.Form()->pbPhaseDelay->text(), "250 ps");
  menu->actions()[0]->trigger();
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(bar.Form()->pbPhaseDelay->text(), "0 ps");
}

TEST(LaToolBarDso, TheActivityButtonAsksForTheOneMonitor) {
  int shown = 0;
  QWidget* anchor = nullptr;
  DsoDialogHooks().showActivityMonitor = [&](QWidget* w) {
    ++shown;
    anchor = w;
  };
  LaToolBar bar;
  bar.SetupForPageKind(1);
  bar.show();
  bar.Form()->tabWidget->setCurrentWidget(bar.Form()->tbLACapture);
  QAbstractButton* button = bar.Form()->bnDsoActivity;
  for (QWidget* w = button; w; w = w->parentWidget())
    if (bar.Form()->tabWidget->indexOf(w) >= 0) bar.Form()->tabWidget->setCurrentWidget(w);
  if (button->isVisible() && button->isEnabled()) {
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    bar.on_bnDsoActivity_clicked();
    bar.on_bnDsoActivity_clicked();
  }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(anchor, &bar);
  DsoDialogHooks().showActivityMonitor = nullptr;
}

}  // namespace
