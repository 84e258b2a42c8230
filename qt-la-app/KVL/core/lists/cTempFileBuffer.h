#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A byte stream that may grow far beyond what memory should hold: a small
// staging buffer spills into a temporary file of the work folder whenever it
// holds more than the size given at construction, and the finished file is
// mapped back read-only for reading in place. Writes are checked: a failed
// or short write is kept as the buffer's failure (Failed, ErrorString), and
// a file whose writes did not all land is never mapped, since reading a
// mapping past the end of a short file faults. One owner thread; no locks.
class cTempFileBuffer {
 public:
  // fileName: the file to use; empty takes a fresh work temporary name
  // (MakeWorkTempFileName). The file is created empty at once.
  explicit cTempFileBuffer(int size, const QString& fileName = QString());
  ~cTempFileBuffer();
  cTempFileBuffer(const cTempFileBuffer&) = delete;
  cTempFileBuffer& operator=(const cTempFileBuffer&) = delete;

  // Appends n bytes. Append(nullptr, 0) ends the stream: one zero byte
  // (the terminator text readers rely on) is added, everything is written
  // and the file closed. A further Append after a mapping starts a new
  // stream. False when a write of the stream has failed.
  bool Append(const char* data, int n);
  // Writes the staged bytes to the file; false when the write failed.
  bool Flush();
  // Maps the whole file read-only (any divisor maps all of it; the divisor
  // only says how much the caller reads). Null when a write failed, the
  // file is shorter than what was written, or it cannot be opened/mapped.
  const uchar* MapForRead(int divisor);
  // Drops the own file's mapping and maps another, finished file (a
  // plug-in's result file) instead; no write check applies to it.
  const uchar* MapOtherFile(int divisor, const QString& fileName);
  // Closes, unmaps and deletes the file; the buffer stays usable.
  void Remove();

  qint64 MappedSize() const { return mappedSize_; }
  const uchar* Mapping() const { return mapping_; }
  int Fill() const { return fill_; }
  int Capacity() const { return capacity_; }
  QString fileName() const { return file_.fileName(); }
  bool Failed() const { return failed_; }
  QString ErrorString() const { return error_; }

 private:
  void Unmap();
  bool OpenForWriting();
  const uchar* Map(bool checkWrites);

  QByteArray buffer_;
  int capacity_;
  uchar* mapping_ = nullptr;
  int fill_ = 0;
  QFile file_;
  qint64 mappedSize_ = 0;
  qint64 written_ = 0;  // bytes of the current stream handed to the file
  bool failed_ = false;
  QString error_;
};
