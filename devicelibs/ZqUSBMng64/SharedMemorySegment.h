#pragma once

#include <memory>
#include <string>

#include "zqplatform/NamedLock.h"
#include "zqplatform/SharedMemory.h"

// A named shared-memory segment and its lock, named as Qt's shared memory
// names them so every program of the suite finds the same objects:
// "qipc_sharedmemory_" / "qipc_systemsem_" followed by the key's ASCII
// letters and the SHA-1 of the key in hexadecimal.
namespace zqusb {

class SharedMemorySegment {
 public:
  enum class Error { None, AlreadyExists, NotFound, MapFailed, CreateFailed };

  explicit SharedMemorySegment(const std::string& key);

  static std::string nativeKey(const std::string& key);
  static std::string lockName(const std::string& key);

  bool create(size_t size);
  bool attach(bool readOnly);
  void detach();
  bool lock();
  void unlock();

  bool attached() const { return memory_.isAttached(); }
  bool created() const { return created_; }
  uint8_t* data() const { return static_cast<uint8_t*>(memory_.data()); }
  size_t size() const { return memory_.size(); }
  Error error() const { return error_; }

 private:
  void takeError();

  std::string key_;
  zqplatform::SharedMemory memory_;
  zqplatform::NamedLock lock_;
  bool created_ = false;
  Error error_ = Error::None;
};

}  // namespace zqusb
