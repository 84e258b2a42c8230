#include "trigger/level/TrigSprite.h"

#include <QBitmap>
#include <QFile>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws the symbol of one state into a cell whose top-left is at (x, y).
void DrawSymbol(QPainter& p, int state, int x, int y, const QColor& ink, bool large) {
  p.save();
  p.translate(x, y);
  p.setPen(QPen(ink, large ? 1.6 : 1.2));
  p.setBrush(Qt::NoBrush);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(large ? 13 : 11);
  f.setBold(true);
  p.setFont(f);
  const QRect box(0, 0, 10, 14);
  switch (state) {
    case 0:
      p.drawText(box, Qt::AlignCenter, QStringLiteral("0"));
      break;
    case 1:
      p.drawText(box, Qt::AlignCenter, QStringLiteral("1"));
      break;
    case 2:
    case 6:
      p.drawText(box, Qt::AlignCenter, QStringLiteral("X"));
      break;
    case 3:
      p.drawLine(5, 13, 5, 2);
      p.drawLine(5, 2, 2, 6);
      p.drawLine(5, 2, 8, 6);
      break;
    case 4:
      p.drawLine(5, 2, 5, 13);
      p.drawLine(5, 13, 2, 9);
      p.drawLine(5, 13, 8, 9);
      break;
    default:
      p.drawLine(5, 2, 5, 13);
      p.drawLine(5, 2, 2, 5);
      p.drawLine(5, 2, 8, 5);
      p.drawLine(5, 13, 2, 10);
      p.drawLine(5, 13, 8, 10);
      break;
  }
  p.restore();
}

}  // namespace

QImage TrigSprite::Draw() {
  QImage sheet(7 * kCellWidth, 4 * kCellHeight, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  for (int s = 0; s < 7; ++s) {
    const int x = s * kCellWidth;
    const QColor ink = s == 6 ? QColor(Qt::gray) : (s == 2 ? QColor(Qt::black) : QColor(Qt::red));
    DrawSymbol(p, s, x, 0, ink, false);
    QPainterPath corner;
    corner.moveTo(x + 11, 11);
    corner.lineTo(x + 11, 15);
    corner.lineTo(x + 7, 15);
    corner.closeSubpath();
    p.fillPath(corner, s == 6 ? QColor(Qt::gray) : QColor(Qt::black));
    DrawSymbol(p, s, x, 2 * kCellHeight, s == 6 ? QColor(Qt::gray) : QColor(Qt::black), true);
  }
  p.end();
  // Row 1: black wherever row 0 has ink. Row 3: row 2 inverted.
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < sheet.width(); ++x) {
      const bool ink = sheet.pixel(x, y) != qRgb(255, 255, 255);
      sheet.setPixel(x, kCellHeight + y, ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      const QRgb icon = sheet.pixel(x, 2 * kCellHeight + y);
      sheet.setPixel(x, 3 * kCellHeight + y, qRgb(255 - qRed(icon), 255 - qGreen(icon), 255 - qBlue(icon)));
    }
  }
  return sheet;
}

const QImage& TrigSprite::Sheet() {
  static const QImage sheet = [] {
    QImage fromResource(QStringLiteral(":/image/res/Trig.bmp"));
    if (fromResource.width() == 7 * kCellWidth && fromResource.height() == 4 * kCellHeight)
      return fromResource.convertToFormat(QImage::Format_RGB32);
    return Draw();
  }();
  return sheet;
}

QPixmap TrigSprite::MaskedCell(int column, int row) {
  const QImage cell = Sheet().copy(column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight);
  QPixmap pixmap = QPixmap::fromImage(cell);
  pixmap.setMask(QBitmap::fromImage(cell.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor)));
  return pixmap;
}
