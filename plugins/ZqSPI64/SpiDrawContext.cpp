#include "SpiDrawContext.h"

#include <QApplication>
#include <QScreen>

SpiDrawContext::SpiDrawContext(QPainter* painter)
    : painter_(painter), pen_(painter->pen()), brush_(painter->brush()), font_(painter->font()) {}

SpiDrawContext::~SpiDrawContext() = default;

QPen SpiDrawContext::SelectPen(const QPen& pen) {
  const QPen previous = pen_;
  pen_ = pen;
  painter_->setPen(pen);
  return previous;
}

QBrush SpiDrawContext::SelectBrush(const QBrush& brush) {
  const QBrush previous = brush_;
  brush_ = brush;
  painter_->setBrush(brush);
  return previous;
}

QFont SpiDrawContext::SelectFont(const QFont& font) {
  const QFont previous = font_;
  font_ = font;
  painter_->setFont(font);
  return previous;
}

QPixmap SpiDrawContext::SelectBitmap(const QPixmap& bitmap) {
  const QPixmap previous = bitmap_;
  bitmap_ = bitmap;
  return previous;
}

QColor SpiDrawContext::Colour(uint32_t bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QPen SpiDrawContext::MakePen(int style, int width, uint32_t colour) {
  static const Qt::PenStyle kStyles[6] = {Qt::SolidLine,   Qt::DashLine,    Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotLine, Qt::NoPen};
  QPen pen(Colour(colour));
  pen.setWidth(width);
  pen.setStyle(style >= 0 && style < 6 ? kStyles[style] : Qt::DotLine);
  return pen;
}

QBrush SpiDrawContext::MakeBrush(uint32_t colour) { return QBrush(Colour(colour)); }

void SpiDrawContext::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void SpiDrawContext::LineTo(int x, int y) {
  painter_->drawLine(position_, QPoint(x, y));
  position_ = QPoint(x, y);
}

void SpiDrawContext::Polyline(const QPoint* points, int count) { painter_->drawPolyline(points, count); }

void SpiDrawContext::TextAt(int x, int y, const QString& text, int length) {
  painter_->drawText(x, y, text.left(length));
}

void SpiDrawContext::FillRect(int left, int top, int right, int bottom, const QBrush& brush) {
  painter_->fillRect(QRect(left, top, right - left, bottom - top), brush);
}

int SpiDrawContext::LogicalDpi(bool horizontal) const {
  // The picture's own device: a pixmap has the desktop screen's DPI.
  if (const QPaintDevice* device = painter_->device())
    return horizontal ? device->logicalDpiX() : device->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  return qRound(horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
}
