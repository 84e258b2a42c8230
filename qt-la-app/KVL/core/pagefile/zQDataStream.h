#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QRect>
#include <QString>
#include <QVariant>

#include <deque>
#include <future>

// The serialisation stream of page files and in-memory page images: Qt's
// QDataStream encoding (big-endian), plus block compression that the caller
// switches on after a plain header. From then on everything written goes
// into a block that is stored as one qCompress byte array each time a write
// takes it past 10 MiB (and at Close); reads refill the block one stored
// byte array at a time. A block ends only between two write calls, so a
// reader that repeats the writer's calls never reads across a block end.
//
// Blocks are compressed independently, so full blocks are compressed on
// other cores while the writer goes on (up to one block per core in
// flight) and stored in their order: the bytes are those of compressing
// them one after another.
//
// Not thread-safe: one stream is used by one thread. Close() is called
// exactly once before destruction.
class zQDataStream {
 public:
  static constexpr int kBlockLimit = 0xA00000;

  zQDataStream(QByteArray* array, QIODevice::OpenMode mode);
  explicit zQDataStream(QIODevice* device);
  ~zQDataStream();
  zQDataStream(const zQDataStream&) = delete;
  zQDataStream& operator=(const zQDataStream&) = delete;

  void SetCompressed(bool on);
  bool isCompressed() const { return compressed_; }
  // Flushes a pending block and releases the streams. Returns false when
  // the underlying device refused a write at any point.
  bool Close();
  bool atEnd() const;
  // Ok, or the first read or write failure of the inner or outer stream
  // (a corrupt block reads as ReadCorruptData).
  QDataStream::Status status() const;

  int readRawData(char* buffer, int length);
  int writeRawData(const char* buffer, int length);
  zQDataStream& writeBytes(const char* buffer, uint length);

  zQDataStream& operator>>(qint8& v) { return Read(v); }
  zQDataStream& operator>>(qint16& v) { return Read(v); }
  zQDataStream& operator>>(qint32& v) { return Read(v); }
  zQDataStream& operator>>(qint64& v) { return Read(v); }
  zQDataStream& operator>>(double& v) { return Read(v); }
  zQDataStream& operator>>(bool& v) { return Read(v); }
  zQDataStream& operator>>(char*& v) { return Read(v); }
  zQDataStream& operator>>(QByteArray& v) { return Read(v); }
  zQDataStream& operator>>(QRect& v) { return Read(v); }
  zQDataStream& operator>>(QString& v) { return Read(v); }
  zQDataStream& operator>>(QVariant& v) { return Read(v); }

  zQDataStream& operator<<(qint8 v) { return Write(v); }
  zQDataStream& operator<<(qint16 v) { return Write(v); }
  zQDataStream& operator<<(qint32 v) { return Write(v); }
  zQDataStream& operator<<(qint64 v) { return Write(v); }
  zQDataStream& operator<<(double v) { return Write(v); }
  zQDataStream& operator<<(bool v) { return Write(v); }
  zQDataStream& operator<<(const char* v) { return Write(v); }
  zQDataStream& operator<<(const QByteArray& v) { return Write(v); }
  zQDataStream& operator<<(const QRect& v) { return Write(v); }
  zQDataStream& operator<<(const QString& v) { return Write(v); }
  zQDataStream& operator<<(const QVariant& v) { return Write(v); }

  static QByteArray CompressBlock(const QByteArray& data, int level = -1);
  // qUncompress, after checking that the stored size is one the input can
  // produce; an empty array for damaged input.
  static QByteArray UncompressBlock(const QByteArray& data);

 private:
  template <typename V>
  zQDataStream& Read(V& v) {
    FillReadBlock();
    *current_ >> v;
    NoteStatus();
    return *this;
  }
  template <typename V>
  zQDataStream& Write(const V& v) {
    *current_ << v;
    NoteStatus();
    FlushWriteBlock();
    return *this;
  }

  void FlushWriteBlock();
  // Stores compressed blocks in order: every finished one at the front, and
  // waits for more until at most `keep` are in flight.
  void StorePending(size_t keep);
  void FillReadBlock();
  void NewInnerStream();
  void NoteStatus();

  bool compressed_ = false;
  QDataStream* outer_ = nullptr;
  QByteArray block_;
  QDataStream* inner_ = nullptr;
  QDataStream* current_ = nullptr;
  bool writePending_ = false;
  QDataStream::Status status_ = QDataStream::Ok;
  std::deque<std::future<QByteArray>> compressing_;
  size_t maxInFlight_ = 1;
};
