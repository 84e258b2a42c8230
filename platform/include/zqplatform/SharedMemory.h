#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A named shared-memory segment private to the user (the Linux form of a
// named file mapping). The name is turned into a POSIX shared-memory object
// "/zq.<uid>[.<namespace>].<name>" with mode 0600; a segment owned by another
// user is refused. ZQ_IPC_NAMESPACE (read once per process) separates sets of
// cooperating processes, e.g. concurrent test runs.
namespace zqplatform {

class SharedMemory {
 public:
  enum class Error { None, AlreadyExists, NotFound, MapFailed, CreateFailed, PermissionDenied };

  explicit SharedMemory(std::string name);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  // Creates the segment with `size` bytes, zero-filled. Fails with
  // AlreadyExists when another process created it first.
  bool create(size_t size);
  // Attaches an existing segment; its size is whatever it was created with.
  bool attach(bool readOnly = false);
  void detach();
  // Removes the name; mappings already made stay valid.
  static void remove(const std::string& name);

  bool isAttached() const { return data_ != nullptr; }
  void* data() const { return data_; }
  size_t size() const { return size_; }
  Error error() const { return error_; }
  const std::string& systemName() const { return systemName_; }

  // The object name used for `name` (also used by NamedLock).
  static std::string systemNameFor(const std::string& name);

  // The namespaces of this user that hold segments or locks now.
  static std::vector<std::string> namespacesInUse();
  // Removes every segment and lock of a namespace (what a finished set of
  // processes, e.g. a test run, leaves behind).
  static void removeNamespace(const std::string& space);

 private:
  std::string systemName_;
  void* data_ = nullptr;
  size_t size_ = 0;
  Error error_ = Error::None;
};

}  // namespace zqplatform
