#pragma once

#include <QByteArray>

// The program logger: a thin static facade over the easylogging++ logger
// "trivial" with the program's own five-value level scale and switches per
// level. main switches all of its output off at start.
class ZqLogger {
 public:
  enum LogLevel { Debug = 10, Info = 20, Warning = 30, Error = 40, Fatal = 50 };

  static void info(const QByteArray& message);
  static void setLevel(LogLevel level);
  // Any value other than 10..50 acts on every level.
  static void setEnabled(bool on, LogLevel level);
  static void setToFile(bool on, LogLevel level);
  static void setToStandardOutput(bool on, LogLevel level);
};
