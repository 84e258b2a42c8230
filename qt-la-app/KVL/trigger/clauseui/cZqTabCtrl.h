#pragma once
// The tab control of the clause editor's object editors. Presses on its
// own area stop here, so they neither switch tabs by the default handling
// nor reach the page behind it.
#include <QTabWidget>

class cZqTabCtrl : public QTabWidget {
  Q_OBJECT
 public:
  explicit cZqTabCtrl(QWidget* parent = nullptr) : QTabWidget(parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};
