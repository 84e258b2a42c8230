#pragma once

#include <QByteArray>
#include <QString>

// The start-up log: a plain-text file named in EnvConfig.zqr ("SystemLogFile")
// that records the steps of start-up, of the device-library binding and a few
// refusals while the program runs. It is emptied at every start. Each line is
// "[yyyy-MM-dd hh:mm:ss.zzz] text\r\n"; level and source line are accepted
// from callers but not written.
class cSystemLog {
 public:
  explicit cSystemLog(const QString& path);

  // Appends one line; silent when disabled or when the file cannot be opened.
  void Write(int level, const QByteArray& message, int line) const;

  bool enabled() const { return enabled_; }
  const QString& path() const { return path_; }

 private:
  bool enabled_;
  QString path_;
};

// The one start-up log of the process; null before main builds it and after
// shut-down has begun.
extern cSystemLog* SystemLogInstance;

// Writes through SystemLogInstance; does nothing while it is null.
void WriteSystemLog(int level, const QByteArray& message, int line);
