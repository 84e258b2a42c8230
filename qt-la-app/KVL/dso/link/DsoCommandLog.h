#pragma once

#include <QList>
#include <QMutex>
#include <QString>

#include "dso/link/DsoLogEntry.h"

// The process-wide log of oscilloscope traffic: every command sent, reply
// and binary block read, and the notes of transports and devices. Off unless
// the user enables it ("DsoStack/LogEnabled"); when off a logging call costs
// one locked read of a cached flag. Bounded to 20000 entries of at most 512
// characters before escaping. Callable from any thread.
class DsoCommandLog {
 public:
  static constexpr int kMaxEntries = 20000;
  static constexpr int kMaxTextLength = 512;

  static DsoCommandLog& Instance();

  bool IsEnabled();
  void SetEnabled(bool on);

  void Append(int direction, const QString& source, const QString& text);
  void LogCommand(const QString& source, const char* command);
  void LogReply(const QString& source, const char* data, int length);
  void LogData(const QString& source, const char* data, int length);
  void LogNote(const QString& source, const QString& text);

  void Clear();
  int Count();
  QList<DsoLogEntry> Entries();

  // Writes the text export (LF line ends, UTF-8); false with errorText.
  bool ExportText(const QString& path, QString& errorText);
  static QString DefaultExportName();
  static QString EscapeText(const QString& text);
  // The text of a DATA entry: "<n> bytes  [xx xx ...]".
  static QString DataSummary(const char* data, int length);

  // Forgets the cached switch, so that the next IsEnabled reads the store
  // again (tests).
  void ResetForTest();

 private:
  DsoCommandLog() = default;

  QMutex lock_;
  QList<DsoLogEntry> entries_;
  bool enabled_ = false;
  bool enabledLoaded_ = false;
};
