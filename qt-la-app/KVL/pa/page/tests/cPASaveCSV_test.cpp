// The "Save to TXT/CSV" dialog: what it opens with and what Save checks.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ModalDriver.h"
#include "pa/page/Ui_cPASaveCSV.h"
#include "pa/page/cPASaveCSV.h"
#include "widgets/zQMessageBox.h"

namespace {

cPASaveCSVDat Record(const QString& path, int rows) {
  cPASaveCSVDat d;
  d.strFileName = path;
  d.nTotalRows = rows;
  d.nTotalColumns = 4;
  return d;
}

// What a box shown during Save said; the box is answered with `answer`.
struct Seen {
  QString title;
  QString text;
};
// The returned guard withdraws the answer when no box came.
struct Withdraw {
  std::shared_ptr<bool> armed = std::make_shared<bool>(true);
  ~Withdraw() { *armed = false; }
};
std::unique_ptr<Withdraw> Answer(Seen* seen, const QString& answer) {
  auto guard = std::make_unique<Withdraw>();
  WhenModalShown([seen, answer](QWidget* modal) {
    seen->title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) seen->text = box->text();
    for (QLabel* label : modal->findChildren<QLabel*>())
      if (seen->text.isEmpty() && label->text().contains("files")) seen->text = label->text();
    if (QAbstractButton* button = FindButton(modal, answer))
      button->click();
    else
      modal->close();
  }, guard->armed);
  return guard;
}

TEST(cPASaveCSV, OpensOnDefaultsWithoutRows) {
  cPASaveCSV dialog(Record("/r/report.csv", 0));
  EXPECT_EQ(dialog.Form()->cbSaveFileName->currentText(), "");
  EXPECT_EQ(dialog.Form()->m_txtTotalLines->text(), "0");
  EXPECT_EQ(dialog.Form()->m_edSaveSplit_Lines->text(), "32000");
  EXPECT_TRUE(dialog.Form()->m_rbSaveAll->isChecked());
  EXPECT_EQ(dialog.windowTitle(), "Save to TXT/CSV");
}

TEST(cPASaveCSV, AnHtmlNameIsOfferedAsCsv) {
  EXPECT_EQ(cPASaveCSV(Record("/r/report.HTML", 5)).Form()->cbSaveFileName->currentText(), "/r/report.csv");
  EXPECT_EQ(cPASaveCSV(Record("/r/report.txt", 5)).Form()->cbSaveFileName->currentText(), "/r/report.txt");
}

TEST(cPASaveCSV, SplitAsksBeyondTwentyFiles) {
  QTemporaryDir dir;
  struct Case {
    int rows;
    QString lines;
    bool asks;
  };
  for (const Case& c : {Case{1000000, "32000", true}, Case{640000, "32000", false}, Case{5, "0", false},
                        Case{25, "0", true}}) {
    cPASaveCSV dialog(Record(dir.filePath("report.csv"), c.rows));
    dialog.Form()->m_rbSaveSplit->click();
    dialog.Form()->m_edSaveSplit_Lines->setText(c.lines);
    Seen seen;
    auto answered = Answer(&seen, "No");
    dialog.Form()->bnOK->click();
    if (c.asks) {
      EXPECT_EQ(seen.title, "Warning") << c.rows;
      EXPECT_TRUE(seen.text.contains(QString::number((c.rows + qMax(1, c.lines.toInt()) - 1) / qMax(1, c.lines.toInt()))))
          << seen.text.toStdString();
      EXPECT_NE(dialog.result(), QDialog::Accepted);
    } else {
      EXPECT_EQ(seen.title, "") << c.rows;
      EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.rows;
      EXPECT_EQ(dialog.m_SaveDat.nLinesPerFile, c.lines.toInt());
    }
    QTest::qWait(0);
  }
}

TEST(cPASaveCSV, RowRangesAreCheckedOnlyForASelectedRange) {
  QTemporaryDir dir;
  struct Case {
    QString from, to;
    bool ok;
  };
  for (const Case& c : {Case{"1", "10", true}, Case{"0", "5", false}, Case{"1", "11", false}, Case{"6", "5", false}}) {
    cPASaveCSV dialog(Record(dir.filePath("report.csv"), 10));
    dialog.Form()->m_rbSaveRange->click();
    dialog.Form()->m_gbRangeSel->setChecked(true);
    dialog.Form()->m_gbColSelect->setChecked(false);
    dialog.Form()->m_edRowFrom->setText(c.from);
    dialog.Form()->m_edRowTo->setText(c.to);
    Seen seen;
    auto answered = Answer(&seen, "OK");
    dialog.Form()->bnOK->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.ok) << c.from.toStdString() << "-" << c.to.toStdString();
    if (!c.ok) {
      EXPECT_EQ(seen.text, "Select row range error!\n\nThe validate row range is 1-10");
    } else {
      EXPECT_EQ(dialog.m_SaveDat.nRangeFrom, 0);
    }
    QTest::qWait(0);
  }
  // Without "Save selected range" a bad range in the checked group is not looked at.
  cPASaveCSV dialog(Record(dir.filePath("report.csv"), 10));
  dialog.Form()->m_gbRangeSel->setChecked(true);
  dialog.Form()->m_edRowFrom->setText("0");
  NoModalExpected none;
  dialog.Form()->bnOK->click();
  EXPECT_FALSE(none.Shown());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(cPASaveCSV, AnExistingFirstPartAsksUnlessPickedByBrowsing) {
  QTemporaryDir dir;
  QFile part(dir.filePath("report_0.csv"));
  ASSERT_TRUE(part.open(QIODevice::WriteOnly));
  part.close();
  cPASaveCSV dialog(Record(dir.filePath("report.csv"), 10));
  dialog.Form()->m_rbSaveSplit->click();
  Seen seen;
  auto answered = Answer(&seen, "&No");
  dialog.Form()->bnOK->click();
  EXPECT_EQ(seen.title, "Confirm File Save");
  EXPECT_EQ(seen.text, dir.filePath("report_0.csv") + " already exists.\nDo you want to replace it?");
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  QTest::qWait(0);

  // A file picked in the browse dialog was already confirmed there.
  WhenModalShown([&](QWidget* modal) {
    if (auto* edit = modal->findChild<QLineEdit*>()) edit->setText(dir.filePath("report.csv"));
    QTest::keyClick(modal, Qt::Key_Return);
  });
  dialog.Form()->m_btnBrowse->click();
  EXPECT_FALSE(dialog.ConfirmsOverwrite());
  NoModalExpected none;
  dialog.Form()->bnOK->click();
  EXPECT_FALSE(none.Shown());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(cPASaveCSV, AMissingFolderIsRefusedAndTheSuffixDecidesCsv) {
  {
    cPASaveCSV dialog(Record("/missing/report.csv", 10));
    Seen seen;
    auto answered = Answer(&seen, "OK");
    dialog.Form()->bnOK->click();
    EXPECT_EQ(seen.text, "The save path does not exist!");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    QTest::qWait(0);
  }
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("a.b"));
  struct Case {
    QString name;
    bool csv;
  };
  for (const Case& c : {Case{"a.b/report.csv", true}, Case{"report.old.csv", false}, Case{"report.txt", false}}) {
    cPASaveCSV dialog(Record(dir.filePath(c.name), 10));
    dialog.Form()->bnOK->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.name.toStdString();
    EXPECT_EQ(dialog.m_SaveDat.bCsv, c.csv) << c.name.toStdString();
  }
}

TEST(cPASaveCSV, CursorRangesOfferThePresentCursors) {
  quint8 cursors[26] = {};
  cursors[1] = cursors[3] = 1;  // B and D
  cPASaveCSVDat d = Record("", 10);
  d.nRangeMode = 0;
  d.pCursorValid = cursors;
  QTemporaryDir dir;
  d.strFileName = dir.filePath("r.csv");
  cPASaveCSV dialog(d);
  QComboBox* from = dialog.Form()->m_cbRangeFrom;
  ASSERT_EQ(from->count(), 3);
  EXPECT_EQ(from->itemText(0), "Buffer Head");
  EXPECT_EQ(from->itemText(1), "Cursor B");
  EXPECT_EQ(from->itemText(2), "Cursor D");
  EXPECT_EQ(dialog.Form()->m_cbRangeTo->itemText(0), "Buffer End");
  dialog.Form()->m_rbSaveRange->click();
  dialog.Form()->m_gbColSelect->setChecked(false);
  from->setCurrentIndex(2);
  dialog.Form()->bnOK->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_SaveDat.nRangeFrom, 68);
}

}  // namespace
