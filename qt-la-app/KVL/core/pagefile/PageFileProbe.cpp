#include "core/pagefile/PageFileProbe.h"

#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/zQDataStream.h"

#include <QFile>

int ProbePageFileType(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  zQDataStream stream(&file);
  PageFileHeader header;
  int kind = 0;
  if (header.ReadPrologue(stream, file.size()) == PageFileHeader::Status::Ok) {
    qint32 value = 0;
    if (header.version >= 8) stream >> value;  // format code
    stream >> value;
    if (stream.status() == QDataStream::Ok) kind = value;
  }
  stream.Close();
  return kind;
}
