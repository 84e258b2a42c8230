#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <cstring>

#include "dso/link/IDsoTransport.h"

// An instrument made of a table: a query gets its answer (none when the
// table has no row), a command that has a block row queues those bytes for
// ReadRaw. Every command is kept. For brand devices whose instrument the
// simulator does not play.
class AnswerTableTransport : public IDsoTransport {
 public:
  AnswerTableTransport(const QString& identity, const QMap<QByteArray, QByteArray>& answers,
                       const QMap<QByteArray, QByteArray>& blocks)
      : identity_(identity), answers_(answers), blocks_(blocks) {}

  bool Connect(const DsoConnectSettings&, IIdnMatcher* matcher) override {
    open_ = !matcher || matcher->Matches(identity_);
    return open_;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Write(const char* command) override {
    sent << QString::fromLatin1(command);
    const auto block = blocks_.find(command);
    if (block != blocks_.end()) pending_ = block.value(), position_ = 0;
    return open_;
  }
  int ReadReply(char*, int) override { return -1; }
  int Query(const char* command, char* buffer, int size) override {
    sent << QString::fromLatin1(command);
    const auto answer = answers_.find(command);
    if (answer == answers_.end() || size < 1) return -1;
    const int n = qMin(size - 1, answer.value().size());
    std::memcpy(buffer, answer.value().constData(), size_t(n));
    buffer[n] = '\0';
    return n;
  }
  int ReadRaw(char* buffer, int size) override {
    const int n = qMin(size, pending_.size() - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer, pending_.constData() + position_, size_t(n));
    position_ += n;
    return n;
  }
  QString Address() const override { return "(table)"; }
  QString Identity() const override { return identity_; }
  int FailureKind() const override { return open_ ? 0 : 1; }
  QString FailureText() const override { return open_ ? QString() : "no instrument"; }

  QStringList sent;

 private:
  QString identity_;
  QMap<QByteArray, QByteArray> answers_;
  QMap<QByteArray, QByteArray> blocks_;
  QByteArray pending_;
  int position_ = 0;
  bool open_ = false;
};
