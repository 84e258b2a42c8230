#include "ethernet/media/MakeRawRgbImage.h"

#include <cstdint>

QImage MakeRawRgbImage(const QByteArray& bytes, int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  const int64_t line = int64_t(width) * 3;
  if (int64_t(bytes.size()) < line * height || line > INT32_MAX) return QImage();
  // The view over the bytes is copied before they can go away.
  return QImage(reinterpret_cast<const uchar*>(bytes.constData()), width, height, int(line),
                QImage::Format_RGB888)
      .copy();
}
