#pragma once

#include "pa/capture/paFileShareCommon.h"

#include <mutex>

// The work file of one device: the capture thread writes at the write
// position, the decode thread reads at the read position. Every call seeks
// to its own position under the file's lock, so the two threads share one
// file object without disturbing each other, and a read never passes the
// write position.
class paFileShare : public paFileShareCommon {
  Q_OBJECT
 public:
  explicit paFileShare(const QString& path);
  ~paFileShare() override;

  // 0 when nothing lies between the read and the write position.
  qint32 Read(char* data, qint32 max) override;
  // The bytes written; fewer than len when the disk refused some.
  qint32 Write(const char* data, qint32 len) override;
  // Moves the file's own position (the stored positions stay).
  void Seek(qint64 pos) override;
  void SetReadPos(qint64 pos) override;
  // Overwrites bytes already written (a logger file's reserved header);
  // the positions stay.
  qint32 WriteAt(qint64 pos, const char* data, qint32 len);
  // Closes the file, renames it and opens the new name again (logger
  // files); false when the rename failed (the old name stays open).
  bool RenameTo(const QString& newPath);

 private:
  std::mutex* lock_;
};
