#include "FwOverrideList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <utility>

namespace {

constexpr const char* kSizeOperation = "cFwInfoCollect::GetExternalFwSize";
constexpr const char* kReadOperation = "cFwInfoCollect::GetExternalFw";
// Lines longer than this are cut, as the list format has always allowed.
constexpr size_t kMaxLineLength = 259;

std::string format(const char* fmt, ...) {
  char text[1024];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  return text;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(first, last - first + 1);
}

// Opens a listed image for reading; -1 when it cannot be opened or is not a
// regular file (a FIFO or device would block or never end).
int openImage(const std::string& path, off_t* length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  *length = st.st_size;
  return fd;
}

}  // namespace

FwOverrideList::FwOverrideList(std::string listPath, std::string logPath)
    : listPath_(std::move(listPath)), logPath_(std::move(logPath)) {}

bool FwOverrideList::Rebuild() {
  entries_.clear();
  if (listPath_.empty()) return false;
  const int fd = ::open(listPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool trusted = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                       (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  if (!trusted) {
    ::close(fd);
    WriteLog(format("[LOG] Override list %s refused: not a private file of this user.", listPath_.c_str()));
    return false;
  }
  FILE* file = ::fdopen(fd, "r");
  if (!file) {
    ::close(fd);
    return false;
  }
  char* line = nullptr;
  size_t capacity = 0;
  while (::getline(&line, &capacity, file) >= 0) {
    std::string text(line);
    if (text.size() > kMaxLineLength) text.resize(kMaxLineLength);
    const auto comma = text.find(',');
    if (comma == std::string::npos) continue;
    const std::string idText = trim(text.substr(0, comma));
    auto rest = text.substr(comma + 1);
    const auto nextComma = rest.find(',');
    if (nextComma != std::string::npos) rest.resize(nextComma);
    const std::string path = trim(rest);
    // strtoul reads C notation (decimal, 0x hexadecimal, 0 octal) and gives
    // 0 for text that is not a number.
    const auto id = static_cast<uint32_t>(std::strtoul(idText.c_str(), nullptr, 0));
    entries_.emplace(id, path);  // the first line for an id wins
  }
  std::free(line);
  std::fclose(file);
  return true;
}

bool FwOverrideList::GetExternalFwSize(uint32_t id, uint32_t* size) {
  *size = 0;
  if (!Rebuild()) return false;
  const auto it = entries_.find(id);
  if (it == entries_.end()) {
    WriteLog(format("[LOG] %s - UID: %d not found in config.", kSizeOperation, static_cast<int>(id)));
    return false;
  }
  off_t length = 0;
  const int fd = openImage(it->second, &length);
  if (fd < 0 || length > 0x7FFFFFFF) {
    if (fd >= 0) ::close(fd);
    WriteLog(format("[LOG] %s - UID: %d, File path %s not found.", kSizeOperation, static_cast<int>(id),
                    it->second.c_str()));
    return false;
  }
  ::close(fd);
  *size = static_cast<uint32_t>(length);
  WriteLog(format("[LOG] %s - File path %s with size: %d", kSizeOperation, it->second.c_str(),
                  static_cast<int>(length)));
  return true;
}

bool FwOverrideList::GetExternalFw(uint32_t id, uint8_t* buffer, uint32_t capacity, uint32_t* size) {
  *size = 0;
  if (!Rebuild()) return false;
  const auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  off_t length = 0;
  const int fd = openImage(it->second, &length);
  if (fd < 0) return false;
  if (length > static_cast<off_t>(capacity)) {
    ::close(fd);
    WriteLog(format("[LOG] %s - UID: %d, File %s is larger than the %u bytes reported before: refused.",
                    kReadOperation, static_cast<int>(id), it->second.c_str(), capacity));
    return false;
  }
  // Read at most the length seen now (never more than capacity); the file
  // shrinking meanwhile shows as a short read.
  size_t done = 0;
  const auto wanted = static_cast<size_t>(length);
  while (done < wanted) {
    const ssize_t n = ::read(fd, buffer + done, wanted - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != wanted) return false;
  *size = static_cast<uint32_t>(wanted);
  WriteLog(format("[LOG] %s - UID: %d, File %s loaded.", kReadOperation, static_cast<int>(id),
                  it->second.c_str()));
  return true;
}

void FwOverrideList::WriteLog(const std::string& message, bool truncate) const {
  if (logPath_.empty()) return;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (truncate ? O_TRUNC : O_APPEND);
  const int fd = ::open(logPath_.c_str(), flags, 0600);
  if (fd < 0) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S", &local);
  const std::string line = std::string(stamp) + " " + message + "\n";
  const ssize_t written = ::write(fd, line.data(), line.size());
  (void)written;  // a log that cannot be written is skipped, as one that cannot be opened
  ::close(fd);
}
