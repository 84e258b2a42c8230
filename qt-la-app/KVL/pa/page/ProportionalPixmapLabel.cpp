#include "pa/page/ProportionalPixmapLabel.h"

ProportionalPixmapLabel::ProportionalPixmapLabel(QWidget* parent) : QLabel(parent) {
  setMinimumSize(1, 1);
  setScaledContents(false);
}

int ProportionalPixmapLabel::heightForWidth(int width) const {
  if (picture_.isNull() || picture_.width() == 0) return height();
  return int(double(picture_.height()) * width / picture_.width());
}

QSize ProportionalPixmapLabel::sizeHint() const { return QSize(width(), heightForWidth(width())); }

QPixmap ProportionalPixmapLabel::ScaledPixmap() const {
  return picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void ProportionalPixmapLabel::setPixmap(const QPixmap& picture) {
  picture_ = picture;
  QLabel::setPixmap(ScaledPixmap());
}

void ProportionalPixmapLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  if (!picture_.isNull()) QLabel::setPixmap(ScaledPixmap());
}
