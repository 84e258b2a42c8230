#pragma once

#include <QFile>
#include <QString>

// The raw file of every sample of a state-clock capture:
// "State_yyyyMMdd_HHmmss.bin" in the working directory, the samples' bytes
// one after another with no header. Only written; nothing reads it back.
class StateFile {
 public:
  // Creates (or truncates) the file named after the current local time in
  // the given folder (empty: the working directory).
  bool Open(const QString& workingDirectory);
  bool IsOpen() const { return file_.isOpen(); }
  void Write(const uchar* bytes, qint64 n);
  void Close();
  QString Path() const { return file_.fileName(); }
  // False once a write failed (disk full): the file is then incomplete.
  bool Ok() const { return ok_; }

  static QString FileName();

 private:
  QFile file_;
  bool ok_ = true;
};
