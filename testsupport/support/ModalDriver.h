#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Drives a modal dialog that the code under test is about to run: the action
// runs once the dialog is the active modal widget, from inside its event loop.
// Poll rather than a fixed delay, so a slow machine does not click too early.
inline void WhenModalShown(std::function<void(QWidget*)> action, int attemptsLeft = 200) {
  QTimer::singleShot(10, [action, attemptsLeft]() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
      action(modal);
    } else if (attemptsLeft > 0) {
      WhenModalShown(action, attemptsLeft - 1);
    }
  });
}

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
