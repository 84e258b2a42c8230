#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <atomic>

class LoggerFileAccess;
class LoggerConvertPage;

// Cuts the chosen sections of an LA logger recording into page files
// (".KWF"): each section is cut into one work file, loaded alone into the
// hidden LA page and saved, so memory holds one section at a time. Runs on
// the conversion thread; the counters and the stop word are shared with
// the window that shows the progress.
class LoggerConversion {
  Q_DECLARE_TR_FUNCTIONS(KVLMainWindow)

 public:
  enum Error : int {
    kNone = 0,
    kUnaligned = 1,     // sections not aligned to the model's split base
    kDamagedTable = 2,  // the section table is damaged
    kCutFailed = 4,     // a section could not be cut out (disk full)
  };

  struct Job {
    QString loggerPath;
    QString targetFolder;
    const QList<int>* sections = nullptr;  // null: every section
    int resultSection = 0;                 // whose page file is returned
    qint64 availableKiB = 0;               // memory budget of the section loader
    QString workFile;                      // where each section is cut to
  };

  struct Shared {
    std::atomic<int> filesWritten{0};
    std::atomic<int> progress{0};  // 0 to 10000 within the current section
    std::atomic<bool> cancel{false};
  };

  // The page file of the result section; the logger path itself when the
  // file cannot be read; empty on failure (*error set) or cancel.
  static QString ConvertLoggerFile(LoggerFileAccess& access, LoggerConvertPage& page, const Job& job,
                                   Shared& shared, bool* allLoaded, int* error);
  static QString LoggerConvertErrorText(int code);
  // 0 when the header cannot be read or is of another format.
  static int ReadLoggerSectionCount(LoggerFileAccess& access, const QString& path);
  // base, or base + "_" + number zero-filled to the digits of count.
  static QString NumberedFileName(const QString& base, int number, int count);
};
