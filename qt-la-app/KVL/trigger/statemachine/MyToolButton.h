#pragma once
// The small button of a saved-trigger row: which row it acts on and what it
// does (1 load, 2 rename, 3 delete).
#include <QToolButton>

class MyToolButton : public QToolButton {
  Q_OBJECT
 public:
  MyToolButton(const QString& iconFile, int row, int kind, QWidget* parent = nullptr)
      : QToolButton(parent), row(row), kind(kind) {
    setIcon(QIcon(iconFile));
    setFixedSize(16, 16);
  }
  int row;
  int kind;
};
