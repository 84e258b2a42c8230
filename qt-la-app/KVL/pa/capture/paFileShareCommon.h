#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class QFile;

// A work file that one thread appends device records to while another
// reads them back: the file with its own read and write positions. Opening
// truncates an existing file of that name; the file stays on disk when the
// object goes.
class paFileShareCommon : public QObject {
  Q_OBJECT
 public:
  explicit paFileShareCommon(const QString& path);
  ~paFileShareCommon() override;

  virtual qint32 Read(char* data, qint32 max) = 0;
  virtual qint32 Write(const char* data, qint32 len) = 0;
  virtual void Seek(qint64 pos) = 0;
  virtual void SetReadPos(qint64 pos) = 0;

  bool IsOpen() const;
  QString Path() const { return path_; }
  qint64 ReadPos() const { return readPos_.load(); }
  qint64 WritePos() const { return writePos_.load(); }
  QFile* File() const { return file_; }

 protected:
  QString path_;
  QFile* file_;
  // Read by the progress queries of the GUI thread without the file's lock.
  std::atomic<qint64> readPos_{0};
  std::atomic<qint64> writePos_{0};
};
