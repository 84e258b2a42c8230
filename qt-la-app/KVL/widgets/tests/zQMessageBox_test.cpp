#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ModalDriver.h"
#include "widgets/zQMessageBox.h"

namespace {

// Answers the box that is about to run: optionally ticks "don't show again"
// with a real click, then clicks the named button (or presses Escape).
void AnswerNextBox(const QString& buttonText, bool tickDontShow, bool* shown = nullptr) {
  WhenModalShown([=](QWidget* modal) {
    if (shown) *shown = true;
    if (tickDontShow) {
      auto* check = modal->findChild<QCheckBox*>("ckDontShowAgain");
      if (check) QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    }
    if (buttonText.isEmpty()) {
      QTest::keyClick(modal, Qt::Key_Escape);
    } else {
      QTest::mouseClick(FindButton(modal, buttonText), Qt::LeftButton);
    }
  });
}

struct Question {
  QString title;
  QString text;
};

int Ask(QWidget* parent, const Question& q, QAbstractButton** clicked = nullptr,
        QPushButton** yesOut = nullptr) {
  zQMessageBox box(parent);
  box.SetIcon(QMessageBox::Question);
  box.setWindowTitle(q.title);
  box.SetExtraText(q.text);
  QPushButton* yes = box.AddButton("Yes", QMessageBox::AcceptRole);
  box.AddButton("No", QMessageBox::RejectRole);
  const int result = box.exec();
  if (clicked) *clicked = box.ClickedButton();
  if (yesOut) *yesOut = yes;
  return result;
}

const Question kReplace{"Replace", "Replace the trigger settings?"};
const Question kOverwrite{"File Exists", "/tmp/a.KWF already exists, do you wish to overwrite?"};

TEST(zQMessageBox, ClickedButtonEndsTheBoxWithItsRole) {
  QWidget parent;
  zQMessageBox box(&parent);
  box.SetExtraText("Continue?");
  QPushButton* yes = box.AddButton("Yes", QMessageBox::YesRole);
  QPushButton* no = box.AddButton("No", QMessageBox::NoRole);
  AnswerNextBox("No", false);
  EXPECT_EQ(box.exec(), int(QMessageBox::NoRole));
  EXPECT_EQ(box.ClickedButton(), no);
  EXPECT_NE(box.ClickedButton(), yes);
  EXPECT_EQ(box.findChild<QLabel*>("lbText")->text(), "Continue?");
}

TEST(zQMessageBox, DontShowAgainAnswersTheSameQuestionOnly) {
  QWidget parent, other;
  bool shown = false;
  AnswerNextBox("Yes", true, &shown);
  EXPECT_EQ(Ask(&parent, kReplace), 0);
  EXPECT_TRUE(shown);

  // The same question with the same parent answers itself with its Yes button.
  {
    NoModalExpected guard;
    QAbstractButton* clicked = nullptr;
    QPushButton* yes = nullptr;
    EXPECT_EQ(Ask(&parent, kReplace, &clicked, &yes), 0);
    EXPECT_EQ(clicked, yes);
    EXPECT_FALSE(guard.Shown());
  }

  // An unrelated question of the same window is still asked: answering the
  // first must not silently say yes to an overwrite.
  shown = false;
  AnswerNextBox("No", false, &shown);
  EXPECT_EQ(Ask(&parent, kOverwrite), 1);
  EXPECT_TRUE(shown);

  // Another window asks the same question again.
  shown = false;
  AnswerNextBox("No", false, &shown);
  EXPECT_EQ(Ask(&other, kReplace), 1);
  EXPECT_TRUE(shown);
}

TEST(zQMessageBox, ParentlessBoxesShareTheirChoices) {
  const Question q{"Parentless", "A question without a window"};
  AnswerNextBox("Yes", true);
  EXPECT_EQ(Ask(nullptr, q), 0);
  NoModalExpected guard;
  EXPECT_EQ(Ask(nullptr, q), 0);
  EXPECT_FALSE(guard.Shown());
}

TEST(zQMessageBox, EscapeRecordsNothing) {
  QWidget parent;
  const Question q{"Escape", "Leave with Escape"};
  QAbstractButton* clicked = reinterpret_cast<QAbstractButton*>(1);
  AnswerNextBox(QString(), true);
  EXPECT_EQ(Ask(&parent, q, &clicked), 1);
  EXPECT_EQ(clicked, nullptr);

  bool shown = false;
  AnswerNextBox("Yes", false, &shown);
  EXPECT_EQ(Ask(&parent, q), 0);
  EXPECT_TRUE(shown);
}

TEST(zQMessageBox, SuppressedBoxPrefersYesThenAcceptThenApply) {
  QWidget parent;
  const QString title = "Roles";
  const QString text = "Which button answers?";
  {
    zQMessageBox first(&parent);
    first.setWindowTitle(title);
    first.SetExtraText(text);
    first.AddButton("Go", QMessageBox::AcceptRole);
    AnswerNextBox("Go", true);
    ASSERT_EQ(first.exec(), 0);
  }
  const struct {
    std::vector<int> roles;
    int expectedResult;
    int expectedButton;  // index, -1 for none
  } cases[] = {
      {{0, 8, 5}, 5, 2},
      {{8, 0}, 0, 1},
      {{8, 1}, 8, 0},
      {{1, 6}, 1, -1},
  };
  for (const auto& c : cases) {
    NoModalExpected guard;
    zQMessageBox box(&parent);
    box.setWindowTitle(title);
    box.SetExtraText(text);
    std::vector<QPushButton*> buttons;
    for (int role : c.roles) buttons.push_back(box.AddButton(QString::number(role), role));
    EXPECT_EQ(box.exec(), c.expectedResult);
    EXPECT_EQ(box.ClickedButton(), c.expectedButton < 0 ? nullptr : buttons[c.expectedButton]);
  }
}

TEST(zQMessageBox, RefusesRolesOutsideTheTable) {
  zQMessageBox box;
  EXPECT_EQ(box.AddButton("Bad", 9), nullptr);
  EXPECT_EQ(box.AddButton("Bad", -1), nullptr);
  EXPECT_TRUE(box.findChildren<QPushButton*>().isEmpty());
  EXPECT_NE(box.AddButton("Help", 4), nullptr);
  EXPECT_EQ(box.font().family(), "Arial");
  EXPECT_FALSE(box.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST(zQMessageBox, NoIconGivesAnEmptyIconLabel) {
  zQMessageBox box;
  box.SetExtraText("plain");
  box.AddButton("OK", QMessageBox::AcceptRole);
  QSize iconSize(-1, -1);
  WhenModalShown([&iconSize](QWidget* modal) {
    iconSize = modal->findChild<QLabel*>("lbIcon")->size();
    QTest::mouseClick(FindButton(modal, "OK"), Qt::LeftButton);
  });
  box.exec();
  EXPECT_EQ(iconSize, QSize(0, 0));
}

TEST(zQMessageBox, ChoiceOfADestroyedWindowIsForgotten) {
  const Question q{"Gone", "Window goes away"};
  auto* parent = new QWidget;
  AnswerNextBox("Yes", true);
  EXPECT_EQ(Ask(parent, q), 0);
  delete parent;
  auto* next = new QWidget;  // may reuse the address
  bool shown = false;
  AnswerNextBox("No", false, &shown);
  EXPECT_EQ(Ask(next, q), 1);
  EXPECT_TRUE(shown);
  delete next;
}

}  // namespace
