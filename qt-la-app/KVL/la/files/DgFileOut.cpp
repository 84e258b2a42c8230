#include "la/files/DgFileOut.h"

bool DgFileOut::Open() {
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    Fail();
    return false;
  }
  buffer_.reserve(kBlock + 4096);
  return true;
}

void DgFileOut::Fail() {
  if (!failed_) error_ = file_.errorString();
  failed_ = true;
}

void DgFileOut::Flush() {
  if (buffer_.isEmpty()) return;
  if (!failed_ && file_.write(buffer_) != buffer_.size()) Fail();
  buffer_.clear();
}

void DgFileOut::WriteAt(qint64 offset, const QByteArray& bytes) {
  Flush();
  if (failed_) return;
  const qint64 end = file_.pos();
  if (!file_.seek(offset) || file_.write(bytes) != bytes.size() ||
      !file_.seek(qMax(end, offset + bytes.size())))
    Fail();
}

bool DgFileOut::Close() {
  Flush();
  if (!failed_ && !file_.flush()) Fail();
  file_.close();
  if (!failed_ && file_.error() != QFileDevice::NoError) Fail();
  return !failed_;
}
