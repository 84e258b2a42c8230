#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <vector>

// The output file of a waveform export: text and records gather in a
// 40960-byte buffer that goes to the file whenever it holds more than
// 0x9000 bytes and at the end. Every write is checked; after the first
// failure nothing more is written and Close reports it, so a full disk is
// a failed export, never a short file passed off as complete.
class ExportFileBuffer {
 public:
  static constexpr int kCapacity = 40960;
  static constexpr int kFlushAbove = 0x9000;

  explicit ExportFileBuffer(const QString& path);
  ~ExportFileBuffer();
  ExportFileBuffer(const ExportFileBuffer&) = delete;
  ExportFileBuffer& operator=(const ExportFileBuffer&) = delete;

  bool Open();
  void Append(const char* data, int n);
  void Append(const QByteArray& text) { Append(text.constData(), text.size()); }
  void AppendChar(char c);
  // Writes the buffer out when it holds more than the flush mark. Callers
  // that may take back what they appended (Mark/Rewind) call it only
  // before they append.
  void FlushIfFull();
  // Position in the buffer, for taking back a line that turned out empty.
  int Mark() const { return used_; }
  void Rewind(int mark) { used_ = qMin(used_, mark); }
  bool Failed() const { return failed_; }
  // Flushes and closes; false when any write failed.
  bool Close();
  // Closes and deletes the file (a failed or stopped export).
  void Discard();
  QString ErrorText() const { return file_.errorString(); }

 private:
  void Flush();

  QFile file_;
  std::vector<char> buffer_;
  int used_ = 0;
  bool failed_ = false;
};
