#include "SharedMemorySegment.h"

#include <openssl/sha.h>

#include <cstdio>

namespace zqusb {
namespace {

std::string lettersAndDigest(const std::string& key) {
  std::string result;
  for (char c : key)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) result += c;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
  char hex[3];
  for (unsigned char byte : digest) {
    std::snprintf(hex, sizeof(hex), "%02x", byte);
    result += hex;
  }
  return result;
}

}  // namespace

std::string SharedMemorySegment::nativeKey(const std::string& key) {
  return "qipc_sharedmemory_" + lettersAndDigest(key);
}

std::string SharedMemorySegment::lockName(const std::string& key) {
  return "qipc_systemsem_" + lettersAndDigest(key);
}

SharedMemorySegment::SharedMemorySegment(const std::string& key)
    : key_(key), memory_(nativeKey(key)), lock_(lockName(key)) {}

void SharedMemorySegment::takeError() {
  switch (memory_.error()) {
    case zqplatform::SharedMemory::Error::None:
      error_ = Error::None;
      break;
    case zqplatform::SharedMemory::Error::AlreadyExists:
      error_ = Error::AlreadyExists;
      break;
    case zqplatform::SharedMemory::Error::NotFound:
      error_ = Error::NotFound;
      break;
    case zqplatform::SharedMemory::Error::CreateFailed:
      error_ = Error::CreateFailed;
      break;
    default:
      error_ = Error::MapFailed;
      break;
  }
}

bool SharedMemorySegment::create(size_t size) {
  created_ = memory_.create(size);
  takeError();
  return created_;
}

bool SharedMemorySegment::attach(bool readOnly) {
  const bool ok = memory_.attach(readOnly);
  takeError();
  return ok;
}

void SharedMemorySegment::detach() { memory_.detach(); }

bool SharedMemorySegment::lock() { return lock_.lock(); }

void SharedMemorySegment::unlock() { lock_.unlock(); }

}  // namespace zqusb
