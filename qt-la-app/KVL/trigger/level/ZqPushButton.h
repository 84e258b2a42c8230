#pragma once
// A push button that carries an id and a flag for the dialog that made it
// (both -1 until set): the multi-level trigger's state, add and delete
// buttons tell their row by them.
#include <QPushButton>

class ZqPushButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ZqPushButton(QWidget* parent = nullptr) : QPushButton(parent) {}

  int id = -1;
  int flag = -1;
};
