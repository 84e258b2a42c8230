#include "pa/page/AspectRatioPixmapLabel.h"

AspectRatioPixmapLabel::AspectRatioPixmapLabel(QWidget* parent) : QLabel(parent) {
  setMinimumSize(1, 1);
  setScaledContents(false);
}

int AspectRatioPixmapLabel::heightForWidth(int width) const {
  if (picture_.isNull() || picture_.width() == 0) return height();
  return int(double(picture_.height()) * width / picture_.width());
}

QSize AspectRatioPixmapLabel::sizeHint() const { return QSize(width(), heightForWidth(width())); }

QPixmap AspectRatioPixmapLabel::ScaledPixmap() const {
  return picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void AspectRatioPixmapLabel::setPixmap(const QPixmap& picture) {
  picture_ = picture;
  QLabel::setPixmap(ScaledPixmap());
}

void AspectRatioPixmapLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  if (!picture_.isNull()) QLabel::setPixmap(ScaledPixmap());
}
