#include "widgets/RoundedRectRegion.h"

QRegion RoundedRectRegion(int x, int y, int w, int h, int r) {
  QRegion region(x, y, w, h);
  if (r <= 0) return region;
  const int d = 2 * r;
  const struct {
    QRect square;
    QRect ellipse;
  } corners[] = {
      {QRect(x, y, r, r), QRect(x, y, d, d)},
      {QRect(x + w - r, y, r, r), QRect(x + w - d, y, d, d)},
      {QRect(x, y + h - r, r, r), QRect(x, y + h - d, d, d)},
      {QRect(x + w - r, y + h - r, r, r), QRect(x + w - d, y + h - d, d, d)},
  };
  for (const auto& c : corners) {
    region -= QRegion(c.square).subtracted(QRegion(c.ellipse, QRegion::Ellipse));
  }
  return region;
}
