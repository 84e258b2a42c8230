#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <initializer_list>

#include "dso/dialogs/DsoFlowDlg.h"
#include "dso/dialogs/tests/DsoDialogTestBench.h"
#include "dso/link/DsoFlow.h"

// The flow editor on the oscilloscope bench: finding its widgets, reading
// its log without the time stamps, editing cells and answering its boxes.
class DsoFlowDlgTestBench : public DsoDialogTestBench {
 protected:
  using Dlg = DsoStackV2::DsoFlowDlg;

  template <class T>
  static T* child(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static QTableWidget* table(QWidget& dialog, int phase) {
    const char* names[3] = {"twInit", "twWait", "twRead"};
    return child<QTableWidget>(dialog, names[phase]);
  }
  static void click(QWidget& dialog, const char* button) {
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
  }
  static void selectBrand(QWidget& dialog, const QString& name) {
    auto* brand = child<QComboBox>(dialog, "cbBrand");
    ASSERT_GE(brand->findText(name), 0) << name.toStdString();
    brand->setCurrentIndex(brand->findText(name));
  }
  static void setCell(QTableWidget* table, int row, int column, const QString& text) {
    table->item(row, column)->setText(text);
  }
  static QString cell(QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString("<none>");
  }
  static QStringList commands(QTableWidget* table) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) texts << cell(table, row, 2);
    return texts;
  }
  // The log pane's lines without their "hh:mm:ss.zzz  " stamps.
  static QStringList logLines(QWidget& dialog) {
    QStringList lines;
    for (const QString& line : child<QPlainTextEdit>(dialog, "teLog")->toPlainText().split('\n'))
      lines << line.mid(14);
    return lines;
  }
  static bool logHas(QWidget& dialog, const QString& line) { return logLines(dialog).contains(line); }

  static DsoOpenSettings context(int brand, int kind = 1, std::initializer_list<int> address = {0, 0, 0, 0}) {
    DsoOpenSettings settings;
    settings.brand = brand;
    settings.connection.kind = kind;
    int i = 0;
    for (int octet : address) settings.connection.ipv4[i++] = octet;
    return settings;
  }

  static DsoFlowStep step(const QString& command, bool query = false, const QString& expect = QString(),
                          bool allowSkip = false, bool enabled = true) {
    DsoFlowStep made;
    made.command = command;
    made.label = command.left(12);
    made.query = query;
    made.expect = expect;
    made.allowSkip = allowSkip;
    made.enabled = enabled;
    made.delayMs = 0;
    return made;
  }
  static void storeFlow(int brand, std::initializer_list<QList<DsoFlowStep>> phases) {
    DsoFlow flow;
    flow.brand = brand;
    int phase = 0;
    for (const QList<DsoFlowStep>& steps : phases) flow.Phase(phase++) = steps;
    QString error;
    ASSERT_TRUE(flow.SaveStored(error)) << error.toStdString();
  }

  // Answers the next message box with the given button and keeps its text.
  void AnswerNextBox(QMessageBox::StandardButton answer) {
    WhenModalShown(
        [this, answer](QWidget* modal) {
          boxTitle = modal->windowTitle();
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (box) boxText = box->text();
          QAbstractButton* button = box ? box->button(answer) : nullptr;
          if (button)
            button->click();
          else
            modal->close();
        },
        1500);
  }
  // Picks path in the next file dialog and keeps where it started.
  // With thenBox, the message box that follows is closed with OK.
  void PickFileInNextDialog(const QString& path, bool thenBox = false) {
    WhenModalShown(
        [this, path, thenBox](QWidget* modal) {
          auto* files = qobject_cast<QFileDialog*>(modal);
          if (!files) {
            modal->close();
            return;
          }
          fileDialogTitle = files->windowTitle();
          fileDialogFolder = files->directory().absolutePath();
          fileDialogProposal = files->selectedFiles().value(0);
          if (thenBox) AnswerNextBox(QMessageBox::Ok);
          choose(files, path, 100);
        },
        1500);
  }
  // The dialog may still be filling its name field from the folder it
  // reads in the background: choose again until the choice holds.
  static void choose(QFileDialog* files, const QString& path, int attemptsLeft) {
    files->selectFile(path);
    if (auto* name = files->findChild<QLineEdit*>("fileNameEdit")) name->setText(path);
    if (files->selectedFiles().value(0) == path || attemptsLeft == 0) {
      QMetaObject::invokeMethod(files, "accept");
      return;
    }
    QTimer::singleShot(10, files, [files, path, attemptsLeft] { choose(files, path, attemptsLeft - 1); });
  }
  QString fileDialogTitle;
  QString fileDialogFolder;
  QString fileDialogProposal;
};
