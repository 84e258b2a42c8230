#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace DsoStackV2 {

// The command port of one set-up of the maker's own oscilloscopes, with its
// own clock started when the port is made.
class ITelvoScpiPort {
 public:
  virtual ~ITelvoScpiPort() = default;
  virtual bool Send(const QString& command) = 0;
  // One reply of at most 127 bytes, trimmed; true when it is not empty.
  virtual bool Query(const QString& command, QByteArray& reply) = 0;
  virtual void Sleep(int ms) = 0;
  virtual int64_t ElapsedMs() = 0;
};

}  // namespace DsoStackV2
