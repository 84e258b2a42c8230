#pragma once

#include <QTimer>
#include <QWidget>

// What the two option popups of the search bar share: a frameless popup
// window that closes itself once the focus has left it for 300 ms or on
// Escape, painted in the bar's light green with a one-pixel outline.
class SearchPopupBase : public QWidget {
  Q_OBJECT
 public:
  explicit SearchPopupBase(QWidget* bar);

 public slots:
  void on_ExitCheckTimer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  QTimer exitTimer_;
  bool updating_ = false;
};
