#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "widgets/FilePrompts.h"
#include "ModalDriver.h"
#include "TempDir.h"

namespace {

TEST(FilePrompts, OverwriteIsAskedOnlyForExistingFiles) {
  TempDir tmp;
  const QString path = tmp.file("page.KWF");
  // No file: true at once, no box (a box would hang this test).
  EXPECT_TRUE(AskOverwriteFile(path, nullptr));

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  QString shownText;
  WhenModalShown([&shownText](QWidget* modal) {
    shownText = modal->windowTitle();
    QTest::mouseClick(FindButton(modal, "bnYes"), Qt::LeftButton);
  });
  EXPECT_TRUE(AskOverwriteFile(path, nullptr));
  EXPECT_EQ(shownText, "File Exists");

  ClickWhenModalShown("bnCancel");
  EXPECT_FALSE(AskOverwriteFile(path, nullptr));

  WhenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_FALSE(AskOverwriteFile(path, nullptr));
}

TEST(FilePrompts, SaveRecordPromptReturnsTheButtonPressed) {
  QString text;
  WhenModalShown([&text](QWidget* modal) {
    for (QLabel* label : modal->findChildren<QLabel*>()) {
      if (label->text().contains("modified")) text = label->text();
    }
    QTest::mouseClick(FindButton(modal, "Discard"), Qt::LeftButton);
  });
  EXPECT_EQ(AskSaveRecordChanges(), QMessageBox::Discard);
  EXPECT_EQ(text, "The record has been modified.\n\nDo you want to save your changes?");

  ClickWhenModalShown("Save");
  EXPECT_EQ(AskSaveRecordChanges(), QMessageBox::Save);
}

TEST(FilePrompts, SaveChangesRenamesAllStandardButtons) {
  QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::SaveAll | QMessageBox::NoToAll);
  ClickWhenModalShown("NoToAll");
  EXPECT_EQ(AskSaveChanges(&box), QMessageBox::NoToAll);
  EXPECT_EQ(box.font().family(), "Arial");
  EXPECT_EQ(box.font().pointSize(), 10);
  EXPECT_EQ(box.button(QMessageBox::SaveAll)->text(), "SaveAll");
}

}  // namespace
