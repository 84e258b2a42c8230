#pragma once

#include <QLabel>
#include <QRect>

// One bit cell of the bit mapping widget: it knows its source and its place
// in the source row, so that it can go home, and its code names it in the
// mapping the owner reads back.
class cGridLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  int Code() const { return SourceIndex << 16 | BitPosition; }

  int SourceIndex = 0;
  int BitPosition = 0;  // 0 = leftmost, the highest bit of the source
  QRect HomeRect;
};
