#include "device/records/DeviceSpoolFile.h"

#include "device/records/CaptureDataSource.h"

#include "core/WorkDirectories.h"

#include <QDir>

DeviceSpoolFile::DeviceSpoolFile(const QString& tempDirectory)
    : file_(QDir(tempDirectory.isEmpty() ? GetWorkTempDirectory() : tempDirectory)
                .filePath(QStringLiteral("ZqSpoolXXXXXX.tmp"))) {
  file_.setAutoRemove(true);
}

bool DeviceSpoolFile::FillFromDevice(CaptureDataSource& source, int device, uchar* buffer,
                                     quint64 bufferSize) {
  size_ = 0;
  position_ = 0;
  valid_ = false;
  if (!buffer || bufferSize == 0 || !file_.open()) return false;
  file_.resize(0);
  for (;;) {
    quint64 n = bufferSize;
    const bool more = source.ReadDeviceCaptureData(device, buffer, &n);
    if (n > bufferSize) n = bufferSize;
    if (n == 0) break;
    if (file_.write(reinterpret_cast<const char*>(buffer), qint64(n)) != qint64(n)) {
      file_.close();
      return false;
    }
    if (!more) break;
  }
  if (!file_.flush() || !file_.seek(0)) {
    file_.close();
    return false;
  }
  size_ = quint64(file_.size());
  valid_ = size_ != 0;
  return valid_;
}

quint64 DeviceSpoolFile::BytesLeft() const {
  if (!valid_ || position_ >= size_) return 0;
  return size_ - position_;
}

quint64 DeviceSpoolFile::Read(uchar* dest, quint64 n) {
  if (!valid_ || !file_.isOpen() || !dest || n == 0) return 0;
  const qint64 got = file_.read(reinterpret_cast<char*>(dest), qint64(qMin(n, BytesLeft())));
  if (got <= 0) return 0;
  position_ += quint64(got);
  return quint64(got);
}

void DeviceSpoolFile::Skip(quint64 n) {
  if (valid_ && file_.isOpen() && n < BytesLeft()) {
    position_ += n;
  } else {
    position_ = size_;
  }
  if (file_.isOpen()) file_.seek(qint64(position_));
}
