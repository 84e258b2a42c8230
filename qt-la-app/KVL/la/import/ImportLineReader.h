#pragma once

#include <QFile>
#include <QString>

#include <vector>

// Reads an 8-bit text file line by line, each line at most a fixed number
// of bytes (a longer line comes in pieces), keeping its line end. The
// buffer is zero-terminated so the C-style field walks of the readers stop
// at its end.
class ImportLineReader {
 public:
  explicit ImportLineReader(const QString& path, qint64 maxLine = 999999);
  bool IsOpen() const { return m_file.isOpen(); }
  // False at the end of the file.
  bool Next();
  const char* Line() const { return m_buffer.data(); }
  qint64 Length() const { return m_length; }

 private:
  QFile m_file;
  std::vector<char> m_buffer;
  qint64 m_length = 0;
};
