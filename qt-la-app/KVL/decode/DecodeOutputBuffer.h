#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Report text that a plug-in writes through the host's output callback:
// collected in a buffer and written to a temporary file whenever more than
// the buffer size is pending, then mapped read-only as one block.
class DecodeOutputBuffer {
 public:
  explicit DecodeOutputBuffer(int bufferSize = 40960);
  ~DecodeOutputBuffer() { Remove(); }

  void SetFileName(const QString& name) { fileName_ = name; }
  QString fileName() const { return fileName_; }

  // (null, 0) ends the text with a zero byte and closes the file.
  void Append(const void* data, qint64 n);
  // The whole text (without the final zero byte); null when there is none.
  // Mapped once: later calls return the same view until Remove.
  const char* MapForRead(qint64* length);
  // Closes, unmaps and deletes the file.
  void Remove();
  bool failed() const { return failed_; }

 private:
  void Flush();

  int bufferSize_;
  QString fileName_;
  QByteArray pending_;
  QFile file_;
  uchar* view_ = nullptr;
  qint64 viewLength_ = 0;
  bool started_ = false;
  bool failed_ = false;
};
