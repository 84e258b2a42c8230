#pragma once

#include <unistd.h>

#include <cctype>
#include <string>

#include "zqplatform/SharedMemory.h"

// Test programs keep the shared device tables and locks of the device
// libraries they load in namespaces of their own (ZQ_IPC_NAMESPACE), named
// after the process that makes them: a prefix, then the process id
// ("capture-test-1234", "demo1234"). A process removes every namespace named
// after it when it ends, so test runs leave nothing behind in /dev/shm.
inline std::string IpcNamespaceOfThisProcess(const std::string& prefix) {
  return prefix + std::to_string(::getpid());
}

inline void RemoveIpcNamespacesOfThisProcess() {
  const std::string pid = std::to_string(::getpid());
  for (const std::string& space : zqplatform::SharedMemory::namespacesInUse()) {
    if (space.size() < pid.size() || space.compare(space.size() - pid.size(), pid.size(), pid) != 0) continue;
    // "demo1234" is named after process 1234, "demo11234" is not.
    if (space.size() > pid.size() &&
        std::isdigit(static_cast<unsigned char>(space[space.size() - pid.size() - 1])))
      continue;
    zqplatform::SharedMemory::removeNamespace(space);
  }
}
