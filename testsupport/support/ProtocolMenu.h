#pragma once

#include <QApplication>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Driving the waveform area's add menu to a protocol decoder as a user does
// with the keyboard: the menu is a popup with its own event loop, so each
// step runs from the event loop once its popup is up.

// Runs step from the event loop once ready() holds (polled every 10 ms, for
// at most 5 s); a step that never gets ready closes every popup so that the
// test fails instead of hanging in a menu. Clearing *armed withdraws it.
inline void WhenReady(std::shared_ptr<bool> armed, std::function<bool()> ready, std::function<void()> step,
                      int attemptsLeft = 500) {
  QTimer::singleShot(10, [=]() {
    if (!*armed) return;
    if (ready()) {
      step();
    } else if (attemptsLeft > 0) {
      WhenReady(armed, ready, step, attemptsLeft - 1);
    } else {
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
  });
}

// Withdraws a test's pending steps when it ends, however it ends.
struct Disarm {
  std::shared_ptr<bool> armed = std::make_shared<bool>(true);
  ~Disarm() { *armed = false; }
};

// The "Add Protocol Decode" submenu of an add menu, or null.
inline QMenu* ProtocolSubmenu(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (a->menu() && a->text() == "Add Protocol Decode") return a->menu();
  }
  return nullptr;
}

// What became of ChooseProtocolWithKeys's steps.
struct ProtocolChoice {
  bool pickerOpened = false;  // with the keyboard in its search field
  QString chosen;             // the picker's choice once the search was typed
};

// Once the add menu is open: walks down to the protocol entry, opens the
// picker, types search into its search field and takes the choice with
// Return. currentChoice reads the picker's current protocol.
inline void ChooseProtocolWithKeys(std::shared_ptr<bool> armed, QMenu* menu, QMenu* protocols,
                                   QWidget* searchField, const QString& search,
                                   std::function<QString()> currentChoice, ProtocolChoice* result) {
  WhenReady(
      armed, [=] { return QApplication::activePopupWidget() == menu; },
      [=] {
        for (int k = 0; k < menu->actions().size() && menu->activeAction() != protocols->menuAction(); ++k)
          QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Right);
      });
  WhenReady(
      armed, [=] { return QApplication::activePopupWidget() == protocols && protocols->isVisible(); },
      [=] {
        QWidget* focus = QApplication::focusWidget();
        if (focus != searchField) {
          protocols->close();
          menu->close();
          return;
        }
        result->pickerOpened = true;
        QTest::keyClicks(focus, search);
        result->chosen = currentChoice();
        QTest::keyClick(focus, Qt::Key_Return);
      });
}
