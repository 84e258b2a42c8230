#include "trigger/level/LaTrigButton.h"

#include <QPainter>

#include "trigger/level/TrigSprite.h"

void LaTrigButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int right = width() - 1;
  const int bottom = height() - 1;

  QFont f(font().family(), std::max(1, font().pointSize() - 1), 2, false);
  p.setFont(f);
  const QRect text(QPoint(2, 0), QPoint((2 * right + 2) / 3, bottom));
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(text, Qt::AlignCenter, this->text());

  p.setPen(QColor(Qt::gray));
  p.drawLine(text.right() + 1, 2, text.right() + 1, bottom - 4);

  const QRect bevel(QPoint(0, 0), QPoint(right - 1, bottom - 1));
  const QColor lit = isDown() ? QColor(Qt::gray) : QColor(Qt::white);
  const QColor shade = isDown() ? QColor(Qt::white) : QColor(Qt::gray);
  p.setPen(lit);
  p.drawLine(bevel.topLeft(), bevel.topRight());
  p.drawLine(bevel.topLeft(), bevel.bottomLeft());
  p.setPen(shade);
  p.drawLine(bevel.bottomLeft(), bevel.bottomRight());
  p.drawLine(bevel.topRight(), bevel.bottomRight());

  // Glyph over the button's own background: XOR, AND with the mask, XOR.
  const int column = isEnabled() ? m_state : 6;
  const int sx = TrigSprite::kCellWidth * std::clamp(column, 0, 6);
  const QPoint at((width() + text.right()) / 2 - 5, (0 + bottom) / 2 - 8);
  const QImage& sheet = TrigSprite::Sheet();
  const QRect glyph(sx, 0, TrigSprite::kCellWidth, TrigSprite::kCellHeight);
  const QRect mask(sx, TrigSprite::kCellHeight, TrigSprite::kCellWidth, TrigSprite::kCellHeight);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.drawImage(at, sheet, glyph);
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.drawImage(at, sheet, mask);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.drawImage(at, sheet, glyph);
}
