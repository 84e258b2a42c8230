#include "ethernet/dissect/WatchedUserFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

namespace {

int64_t SteadyMs() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer.elapsed();
}

}  // namespace

WatchedUserFile::WatchedUserFile(const char* file_name) : file_name_(file_name), clock_(SteadyMs) {}

void WatchedUserFile::SetFolder(const QString& folder) {
  folder_ = folder;
  seen_ = false;
}

void WatchedUserFile::ForceCheck() { seen_ = false; }

void WatchedUserFile::ForgetPath() { path_.clear(); }

void WatchedUserFile::SetClock(std::function<int64_t()> clock) {
  clock_ = clock ? std::move(clock) : std::function<int64_t()>(SteadyMs);
}

WatchedUserFile::Change WatchedUserFile::Poll() {
  if (seen_ && clock_() - last_check_ms_ <= kCheckIntervalMs) return Change::Unchanged;
  seen_ = true;
  last_check_ms_ = clock_();
  QStringList folders;
  if (!folder_.isEmpty()) folders << folder_;
  folders << QDir::currentPath();
  if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
  for (const QString& dir : folders) {
    const QString path = QDir(dir).filePath(QLatin1String(file_name_));
    if (!QFileInfo(path).isFile()) continue;
    const QDateTime time = QFileInfo(path).lastModified();
    if (path == path_ && time == time_) return Change::Unchanged;
    path_ = path;
    time_ = time;
    return Change::Changed;
  }
  path_.clear();
  time_ = QDateTime();
  return Change::Gone;
}
