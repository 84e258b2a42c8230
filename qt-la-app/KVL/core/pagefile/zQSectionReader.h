#pragma once

#include <QByteArray>
#include <QDataStream>

// Read-only stream over a settings section that was stored as one byte
// array. Older files stored fewer trailing fields; a reader tests atEnd()
// before each field and leaves the missing ones at 0.
class zQSectionReader {
 public:
  explicit zQSectionReader(const QByteArray& section) : section_(section), stream_(section_) {}
  zQSectionReader(const zQSectionReader&) = delete;
  zQSectionReader& operator=(const zQSectionReader&) = delete;

  int readRawData(char* buffer, int length) { return stream_.readRawData(buffer, length); }
  bool atEnd() const { return stream_.atEnd(); }

 private:
  const QByteArray section_;
  QDataStream stream_;
};
