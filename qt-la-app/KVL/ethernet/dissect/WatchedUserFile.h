#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

// A user-editable file looked for in a configured folder, then the process's
// current directory, then the program's directory. The file system is looked
// at no more than once every 2 seconds (or at once after SetFolder or
// ForceCheck), and a change of path or modification time is reported so the
// owner reads the file again. Not locked: its owner holds its own mutex.
class WatchedUserFile {
 public:
  enum class Change { Unchanged, Changed, Gone };

  explicit WatchedUserFile(const char* file_name);

  void SetFolder(const QString& folder);
  const QString& folder() const { return folder_; }
  void ForceCheck();
  // Forgets the path read last, so the next check reports Changed.
  void ForgetPath();
  // Milliseconds of a monotonic clock; tests replace it to step time.
  void SetClock(std::function<int64_t()> clock);

  Change Poll();
  const QString& path() const { return path_; }

  static constexpr int kCheckIntervalMs = 2000;

 private:
  const char* file_name_;
  std::function<int64_t()> clock_;
  QString folder_;
  bool seen_ = false;
  int64_t last_check_ms_ = 0;
  QString path_;
  QDateTime time_;
};
