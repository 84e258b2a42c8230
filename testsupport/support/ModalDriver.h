#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Drives a modal dialog that the code under test is about to run: the action
// runs once the dialog is the active modal widget, from inside its event loop.
// Poll rather than a fixed delay, so a slow machine does not click too early.
// Setting *armed to false withdraws a driver that is still waiting.
inline void WhenModalShown(std::function<void(QWidget*)> action, std::shared_ptr<bool> armed,
                           int attemptsLeft = 200) {
  QTimer::singleShot(10, [action, armed, attemptsLeft]() {
    if (!*armed) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
      *armed = false;
      action(modal);
    } else if (attemptsLeft > 0) {
      WhenModalShown(action, armed, attemptsLeft - 1);
    }
  });
}

// attemptsLeft: how many 10 ms polls to wait for the dialog (200 = 2 s).
inline void WhenModalShown(std::function<void(QWidget*)> action, int attemptsLeft = 200) {
  WhenModalShown(std::move(action), std::make_shared<bool>(true), attemptsLeft);
}

// For code that must not show a dialog: a dialog that appears anyway is
// rejected at once (so the test fails instead of hanging) and counted.
class NoModalExpected {
 public:
  NoModalExpected() : armed_(std::make_shared<bool>(true)), shown_(std::make_shared<bool>(false)) {
    auto shown = shown_;
    WhenModalShown(
        [shown](QWidget* modal) {
          *shown = true;
          modal->close();
        },
        armed_);
  }
  ~NoModalExpected() { *armed_ = false; }
  bool Shown() const { return *shown_; }

 private:
  std::shared_ptr<bool> armed_;
  std::shared_ptr<bool> shown_;
};

// The button of a dialog with the given object name or, failing that, text.
inline QAbstractButton* FindButton(QWidget* dialog, const QString& nameOrText) {
  if (auto* byName = dialog->findChild<QAbstractButton*>(nameOrText)) return byName;
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (b->text() == nameOrText) return b;
  }
  return nullptr;
}

// Clicks a button of the modal dialog once it is shown.
inline void ClickWhenModalShown(const QString& nameOrText) {
  WhenModalShown([nameOrText](QWidget* modal) {
    QAbstractButton* button = FindButton(modal, nameOrText);
    if (button) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      modal->close();  // never leave a test hanging in a modal loop
    }
  });
}

// Types a value into a spin box of a dialog as a user would: select the
// text, type, and let the box take it.
inline void TypeInto(QWidget* dialog, const char* name, int value) {
  auto* box = dialog->findChild<QAbstractSpinBox*>(name);
  if (!box) return;
  auto* edit = box->findChild<QLineEdit*>();
  if (!edit) return;
  edit->selectAll();
  QTest::keyClicks(edit, QString::number(value));
  box->interpretText();
}

// The value a spin box of a dialog shows; -1 when there is no such box.
inline int SpinValue(QWidget* dialog, const char* name) {
  auto* box = dialog->findChild<QSpinBox*>(name);
  return box ? box->value() : -1;
}
