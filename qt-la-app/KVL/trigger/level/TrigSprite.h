#pragma once
// The 84 x 64 glyph sheet of the channel trigger states: 7 columns of 12
// pixels (states 0 Low, 1 High, 2 Any, 3 Rising, 4 Falling, 5 Either, 6 the
// disabled glyph) and 4 rows of 16 (button glyphs, their AND mask, menu
// icons, menu icons inverted). Taken from ":/image/res/Trig.bmp" when the
// program carries that resource, else drawn once in the same layout.
#include <QImage>
#include <QPixmap>

class TrigSprite {
 public:
  static constexpr int kCellWidth = 12;
  static constexpr int kCellHeight = 16;

  static const QImage& Sheet();
  // A cell of a row, masked so that white is transparent.
  static QPixmap MaskedCell(int column, int row);

 private:
  static QImage Draw();
};
