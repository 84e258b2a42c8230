#pragma once

#include <QByteArray>

#include "dso/link/IDsoTransport.h"

// A transport that hands out fixed bytes: ReadRaw gives at most chunk bytes
// of what is left per call and nothing once it is used up, as a line that
// went quiet. Enough to feed the block parser any truncated or corrupt reply
// without waiting for time-outs.
class ScriptedTransport : public IDsoTransport {
 public:
  explicit ScriptedTransport(const QByteArray& bytes, int chunk = 1 << 30) : bytes_(bytes), chunk_(chunk) {}

  bool Connect(const DsoConnectSettings&, IIdnMatcher*) override { return open_ = true; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Write(const char*) override { return open_; }
  int ReadReply(char*, int) override { return -1; }
  int Query(const char*, char*, int) override { return -1; }
  int ReadRaw(char* buffer, int size) override {
    const int count = qMin(qMin(size, chunk_), bytes_.size() - position_);
    if (count <= 0) return 0;
    memcpy(buffer, bytes_.constData() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
  }
  void Resync() override { ++resyncs; }
  int SetTimeout(int milliseconds) override {
    const int previous = timeout_;
    timeout_ = milliseconds;
    return previous;
  }
  QString Address() const override { return "(scripted)"; }
  QString Identity() const override { return "SCRIPTED,ONE"; }
  int FailureKind() const override { return 0; }
  QString FailureText() const override { return QString(); }

  int Left() const { return bytes_.size() - position_; }
  int resyncs = 0;

 private:
  QByteArray bytes_;
  int chunk_;
  int position_ = 0;
  bool open_ = false;
  int timeout_ = 1000;
};
