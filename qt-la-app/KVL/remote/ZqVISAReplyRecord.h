#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The reply of one job as the server core keeps it: when and what was
// submitted and, once the main window has answered, its result, status and
// bytes.
struct ZqVISAReplyRecord {
  int64_t timeStamp = 0;  // milliseconds since 1970, when the job was submitted
  uint32_t jobId = 0;
  QString commandText;
  uint32_t commandResult = 2;  // 0 done, 1 text answer, 129 large data, 2 failed
  uint32_t status = 0;         // the failure code when the result is 2
  QByteArray response;
  bool ready = false;     // the main window has answered
  uint64_t sequence = 0;  // which submission under this id the record belongs to
};
