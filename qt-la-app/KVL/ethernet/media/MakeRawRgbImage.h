#pragma once

#include <QByteArray>
#include <QImage>

// Reads `bytes` as `width` x `height` pixels of packed 24-bit RGB (red,
// green, blue; 3 x width bytes per line). A null image when the size is
// not positive or the bytes are too few; bytes beyond the picture are
// ignored.
QImage MakeRawRgbImage(const QByteArray& bytes, int width, int height);
