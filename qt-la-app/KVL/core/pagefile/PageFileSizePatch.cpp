#include "core/pagefile/PageFileSizePatch.h"

#include <QFile>
#include <QFileDevice>
#include <QtEndian>

namespace {

constexpr qint64 kSizeOffset = 8;
constexpr qint64 kHeaderBytes = 16;

}  // namespace

bool PatchPageFileSize(QFileDevice& file) {
  if (!file.isOpen() || !(file.openMode() & QIODevice::WriteOnly) || file.isSequential()) return false;
  if (!file.flush()) return false;
  const qint64 length = file.size();
  if (length < kHeaderBytes) return false;
  const qint64 position = file.pos();
  char bytes[8];
  qToLittleEndian(quint64(length), bytes);
  // Not append mode: on Linux every append-mode write lands at the end.
  const bool ok = file.seek(kSizeOffset) && file.write(bytes, 8) == 8 && file.flush();
  file.seek(position);
  return ok;
}

bool PatchPageFileSize(const QString& path) {
  QFile file(path);
  if (!file.exists()) return false;
  // ReadWrite opens without truncating.
  if (!file.open(QIODevice::ReadWrite)) return false;
  const bool ok = PatchPageFileSize(file);
  file.close();
  return ok && file.error() == QFileDevice::NoError;
}
