#pragma once

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>

#include "core/logger/LoggerConversion.h"

class LaSubWindow;
class LoggerFileAccess;
class QProgressBar;

// Runs one logger conversion off the GUI thread into the hidden LA page,
// exposes its counters for a progress display, takes a stop request and
// reports the outcome by sig_ThreadFinish. The page, the section list and
// the file access must stay alive and unchanged until that signal was
// handled.
class LaLogCvtThread : public QThread {
  Q_OBJECT
 public:
  // ranges: the sections to convert in order, or null for every section.
  // access: the logger functions (null: the device library's).
  LaLogCvtThread(const QString& logPath, const QString& outputDirectory, const QList<int>* ranges,
                 int loadIndex, LaSubWindow* page, LoggerFileAccess* access = nullptr);
  ~LaLogCvtThread() override;

  int FileCount() const { return shared_.filesWritten.load(); }
  int Progress() const { return shared_.progress.load(); }
  int RangeCount() const { return ranges_ ? ranges_->size() : 0; }
  // 0 none, or a LoggerConversion::Error of the finished conversion.
  int ErrorCode() const { return error_.load(); }

  // The progress text both conversion windows show, e.g.
  // "37.42% - 2 / 5 File(s)" and four to six trailing dots; the dot counter
  // cycles from 4 to 6.
  static void ShowProgress(QProgressBar* bar, const LaLogCvtThread* thread, int total, int* dotCounter);
  // The bar's text when a conversion starts.
  static void ShowStart(QProgressBar* bar, int total);

 public slots:
  void onForceStop();

 signals:
  void sig_ThreadFinish(QString strLoadFileName, int iFileCnt, bool fForceStop, bool fCvtOK);

 protected:
  void run() override;

 private:
  const QString logPath_;
  const QString outputDirectory_;
  const QList<int>* ranges_;
  const int loadIndex_;
  LaSubWindow* page_;
  LoggerFileAccess* access_;
  LoggerConversion::Shared shared_;
  std::atomic<int> error_{0};
};
