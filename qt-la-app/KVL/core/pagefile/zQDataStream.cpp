#include "core/pagefile/zQDataStream.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

namespace {
size_t CoresForCompression() { return std::max<size_t>(1, std::thread::hardware_concurrency()); }
}  // namespace

zQDataStream::zQDataStream(QByteArray* array, QIODevice::OpenMode mode)
    : outer_(new QDataStream(array, mode)), maxInFlight_(CoresForCompression()) {
  current_ = outer_;
}

zQDataStream::zQDataStream(QIODevice* device)
    : outer_(new QDataStream(device)), maxInFlight_(CoresForCompression()) {
  current_ = outer_;
}

zQDataStream::~zQDataStream() {
  // Blocks still compressing hold only their own copies: let them finish.
  for (std::future<QByteArray>& f : compressing_)
    if (f.valid()) f.wait();
  // Close() normally released them; a stream destroyed without it must not leak.
  delete inner_;
  delete outer_;
}

void zQDataStream::NewInnerStream() {
  delete inner_;
  inner_ = new QDataStream(&block_, QIODevice::ReadWrite);
}

void zQDataStream::SetCompressed(bool on) {
  if (on == compressed_ || !outer_) return;
  compressed_ = on;
  if (on) {
    NewInnerStream();
    current_ = inner_;
  } else {
    // Nothing pending is dropped: a block still open is stored first.
    StorePending(0);
    if (writePending_ && !block_.isEmpty()) {
      *outer_ << CompressBlock(block_, -1);
      NoteStatus();
    }
    block_.clear();
    writePending_ = false;
    delete inner_;
    inner_ = nullptr;
    current_ = outer_;
  }
}

void zQDataStream::NoteStatus() {
  if (status_ != QDataStream::Ok) return;
  if (current_ && current_->status() != QDataStream::Ok)
    status_ = current_->status();
  else if (outer_ && outer_->status() != QDataStream::Ok)
    status_ = outer_->status();
}

QDataStream::Status zQDataStream::status() const { return status_; }

void zQDataStream::FlushWriteBlock() {
  if (!compressed_) return;
  if (block_.size() > kBlockLimit) {
    QByteArray full;
    full.swap(block_);
    NewInnerStream();
    current_ = inner_;
    if (maxInFlight_ <= 1) {
      *outer_ << CompressBlock(full, -1);
      NoteStatus();
    } else {
      compressing_.push_back(
          std::async(std::launch::async, [data = std::move(full)] { return CompressBlock(data, -1); }));
      StorePending(maxInFlight_ - 1);
    }
  }
  writePending_ = true;
}

void zQDataStream::StorePending(size_t keep) {
  while (!compressing_.empty()) {
    std::future<QByteArray>& front = compressing_.front();
    const bool done = front.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (!done && compressing_.size() <= keep) break;
    *outer_ << front.get();
    compressing_.pop_front();
    NoteStatus();
  }
}

void zQDataStream::FillReadBlock() {
  if (!compressed_) return;
  if (inner_->atEnd()) {
    block_.clear();
    NewInnerStream();
    current_ = inner_;
    QByteArray stored;
    *outer_ >> stored;
    if (outer_->status() == QDataStream::Ok && !stored.isEmpty()) {
      block_ = UncompressBlock(stored);
      // Reassigning the array under the inner stream's buffer: start over.
      NewInnerStream();
      current_ = inner_;
      if (block_.isEmpty() && status_ == QDataStream::Ok) status_ = QDataStream::ReadCorruptData;
    }
  }
  writePending_ = false;
}

bool zQDataStream::Close() {
  if (!outer_) return status_ == QDataStream::Ok;
  StorePending(0);
  if (writePending_ && compressed_ && !block_.isEmpty()) {
    *outer_ << CompressBlock(block_, -1);
    NoteStatus();
  }
  if (outer_->device() && (outer_->device()->openMode() & QIODevice::WriteOnly)) {
    // A write the device refused shows only in its error state.
    if (outer_->status() == QDataStream::WriteFailed && status_ == QDataStream::Ok)
      status_ = QDataStream::WriteFailed;
  }
  delete inner_;
  inner_ = nullptr;
  delete outer_;
  outer_ = nullptr;
  current_ = nullptr;
  block_.clear();
  writePending_ = false;
  return status_ != QDataStream::WriteFailed;
}

bool zQDataStream::atEnd() const {
  if (!outer_) return true;
  return current_->atEnd() && outer_->atEnd();
}

int zQDataStream::readRawData(char* buffer, int length) {
  FillReadBlock();
  const int n = current_->readRawData(buffer, length);
  NoteStatus();
  return n;
}

int zQDataStream::writeRawData(const char* buffer, int length) {
  const int n = current_->writeRawData(buffer, length);
  NoteStatus();
  FlushWriteBlock();
  return n;
}

zQDataStream& zQDataStream::writeBytes(const char* buffer, uint length) {
  current_->writeBytes(buffer, length);
  NoteStatus();
  FlushWriteBlock();
  return *this;
}

QByteArray zQDataStream::CompressBlock(const QByteArray& data, int level) { return qCompress(data, level); }

QByteArray zQDataStream::UncompressBlock(const QByteArray& data) {
  if (data.size() < 4) return QByteArray();
  // zlib cannot expand by more than about 1032:1; a larger stored size is
  // damage, and believing it would allocate gigabytes for nothing.
  const quint64 expected = qFromBigEndian<quint32>(data.constData());
  const quint64 possible = quint64(data.size() - 4) * 1032u + 64u;
  if (expected == 0 || expected > possible || expected > quint64(std::numeric_limits<int>::max() - 64))
    return QByteArray();
  // zlib directly rather than qUncompress: damaged input is an expected
  // case here and needs no warning on the console.
  QByteArray out(int(expected), Qt::Uninitialized);
  uLongf length = uLongf(expected);
  const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                            reinterpret_cast<const Bytef*>(data.constData() + 4), uLong(data.size() - 4));
  if (rc != Z_OK || length != expected) return QByteArray();
  return out;
}
