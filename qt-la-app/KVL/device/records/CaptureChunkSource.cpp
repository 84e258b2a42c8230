#include "device/records/CaptureChunkSource.h"

#include "device/records/CaptureDataSource.h"

bool CaptureChunkSource::operator()(const uchar** data, quint64* size) {
  if (!more_ || bufferSize_ == 0) return false;
  if (abort_ && abort_->load()) {
    aborted_ = true;
    return false;
  }
  quint64 n = bufferSize_;
  more_ = source_.ReadCaptureData(buffer_, &n);
  if (n > bufferSize_) n = bufferSize_;
  bytesRead_ += n;
  if (n == 0) {
    more_ = false;
    return false;
  }
  *data = buffer_;
  *size = n;
  return true;
}
