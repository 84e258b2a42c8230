#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The write side of a mapped list: collects appended bytes in a 64 KiB
// buffer, writes them to the list's temporary file with checked writes,
// and maps the finished file for reading. A short file under a mapping
// would fault on access, so a file whose writes did not all succeed, or
// whose length differs from what was written, is never mapped.
class zQListFileWriter {
 public:
  static constexpr int kFlushThreshold = 0x10000;

  // fileName: the temporary file to use; empty takes a fresh work
  // temporary name (MakeWorkTempFileName). The file is created empty at once.
  explicit zQListFileWriter(const QString& fileName = QString());
  ~zQListFileWriter();
  zQListFileWriter(const zQListFileWriter&) = delete;
  zQListFileWriter& operator=(const zQListFileWriter&) = delete;

  void Write(const void* data, qint64 length);
  // Appends the trailing zero byte (so that even an empty list leaves a
  // file that can be mapped), writes out the buffer and closes the file.
  void Finish();
  // Finishes the file when needed and maps its first length bytes
  // read-only; null on failure (an earlier write failed, the file is
  // shorter than what was written, the map was refused).
  const uchar* MapBytes(qint64 length);
  // Bytes handed to Write since the last Discard, the trailing byte excluded.
  qint64 BytesWritten() const { return written_; }
  bool Failed() const { return failed_; }
  // Drops pending bytes, unmaps, closes and deletes the file; the next
  // Write creates it again.
  void Discard();
  QString fileName() const { return file_.fileName(); }

 private:
  bool EnsureOpenForWriting();
  void WritePending();
  void Unmap();

  QFile file_;
  QByteArray buffer_;
  qint64 written_ = 0;    // bytes handed to Write
  qint64 committed_ = 0;  // data bytes in the file
  bool finished_ = false;
  uchar* mapped_ = nullptr;
  bool failed_ = false;
};
