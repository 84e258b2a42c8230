#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The output file of a generator writer: bytes are gathered and written
// in large blocks, and every failed write, seek or close is remembered so
// that a full disk ends as a failure instead of a short file taken for a
// good one.
class DgFileOut {
 public:
  explicit DgFileOut(const QString& path) : file_(path) {}
  ~DgFileOut() { file_.close(); }
  DgFileOut(const DgFileOut&) = delete;
  DgFileOut& operator=(const DgFileOut&) = delete;

  // Opens write-only and truncates; false when the file cannot be opened.
  bool Open();
  void Write(const char* data, qint64 n) {
    buffer_.append(data, int(n));
    if (buffer_.size() >= kBlock) Flush();
  }
  void Write(const QByteArray& bytes) { Write(bytes.constData(), bytes.size()); }
  // Writes the gathered bytes; later writes continue at the file position.
  void Flush();
  // Flushes and overwrites bytes at an absolute offset, then goes back to
  // the end of the file.
  void WriteAt(qint64 offset, const QByteArray& bytes);
  // Flushes and closes; true when every step succeeded.
  bool Close();
  bool Failed() const { return failed_; }
  QString ErrorText() const { return error_; }

 private:
  static constexpr int kBlock = 1 << 16;
  void Fail();
  QFile file_;
  QByteArray buffer_;
  bool failed_ = false;
  QString error_;
};
