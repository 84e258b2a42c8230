#pragma once

#include <QString>

#include "dso/link/DsoConnectSettings.h"
#include "dso/link/IIdnMatcher.h"

// A link to one oscilloscope: finds and opens it, checks its identity with
// "*IDN?", then moves command text and reply bytes. Commands are
// NUL-terminated 8-bit text sent byte for byte (the caller adds the line
// end); ReadReply gives one reply as NUL-terminated text, ReadRaw raw bytes.
// Failures are false or -1; FailureKind and FailureText tell why the last
// Connect failed.
class IDsoTransport {
 public:
  virtual ~IDsoTransport() = default;
  // A null matcher accepts every instrument that answers.
  virtual bool Connect(const DsoConnectSettings& settings, IIdnMatcher* matcher) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual bool Write(const char* command) = 0;
  virtual int ReadReply(char* buffer, int size) = 0;
  virtual int Query(const char* command, char* buffer, int size) = 0;
  virtual int ReadRaw(char* buffer, int size) = 0;
  virtual void Resync() {}
  // Sets the read time-out; the previous one, 0 when nothing was set.
  virtual int SetTimeout(int) { return 0; }
  virtual QString Address() const = 0;
  virtual QString Identity() const = 0;
  virtual int FailureKind() const = 0;
  virtual QString FailureText() const = 0;
};
