#pragma once

#include <mutex>
#include <string>
#include <vector>

// The device paths on the bus, enumerated on demand and kept until
// invalidated (one table per process).
namespace zqusb {

class PathTable {
 public:
  static constexpr int kMaxEntries = 128;
  static PathTable& instance();

  void invalidate() {
    std::lock_guard<std::mutex> lock(mutex_);
    valid_ = false;
  }
  // Enumerates when not valid.
  std::vector<std::string> paths();
  int count() { return static_cast<int>(paths().size()); }
  int indexOf(const std::string& path);

 private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
  bool valid_ = false;
};

}  // namespace zqusb
