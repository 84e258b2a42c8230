#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPoint>

// A thin drawing layer over one QPainter for the SPI timing picture: the
// current pen, brush, font and bitmap can each be replaced (the previous one
// is returned so the caller can restore it), and lines are drawn from a
// current pen position. Colours are 0x00BBGGRR values.
class SpiDrawContext {
 public:
  explicit SpiDrawContext(QPainter* painter);
  ~SpiDrawContext();
  SpiDrawContext(const SpiDrawContext&) = delete;
  SpiDrawContext& operator=(const SpiDrawContext&) = delete;

  QPen SelectPen(const QPen& pen);
  QBrush SelectBrush(const QBrush& brush);
  QFont SelectFont(const QFont& font);
  QPixmap SelectBitmap(const QPixmap& bitmap);

  // Style keys 0-5: solid, dash, dot, dash-dot, dash-dot, none; others dot.
  static QPen MakePen(int style, int width, uint32_t colour);
  static QBrush MakeBrush(uint32_t colour);
  static QColor Colour(uint32_t bgr);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const QPoint* points, int count);
  void TextAt(int x, int y, const QString& text, int length);
  // Fills left..right-1, top..bottom-1.
  void FillRect(int left, int top, int right, int bottom, const QBrush& brush);
  // Of the device drawn on (a pixmap: the desktop screen).
  int LogicalDpi(bool horizontal) const;
  QPainter* Painter() { return painter_; }

 private:
  QPainter* painter_;
  QPen pen_;
  QBrush brush_;
  QFont font_;
  QPixmap bitmap_;
  QPoint position_;
};
