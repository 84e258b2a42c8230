#pragma once

#include <mutex>
#include <string>

// A lock shared by every process of the user under one name (the Linux form
// of a named mutex). It is an flock on a shared-memory object, so the kernel
// releases it when its holder dies: a lock abandoned that way is simply
// acquired by the next waiter. Threads of one process are serialised by an
// inner mutex, since flock does not separate them.
namespace zqplatform {

class NamedLock {
 public:
  explicit NamedLock(std::string name);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // Waits without a time-out; false only when the lock object cannot be
  // created or the wait fails.
  bool lock();
  void unlock();

  static void remove(const std::string& name);

 private:
  bool open();

  std::string systemName_;
  std::mutex threadLock_;
  int fd_ = -1;
};

}  // namespace zqplatform
