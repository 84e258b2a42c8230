#pragma once

#include <cstdlib>

#include "PrivateHome.h"
#include "support/IpcNamespaces.h"

// The environment every test program runs in, whoever starts it (ctest, a
// person, a debugger): the C locale for this process and the programs it
// starts, a private home folder, a shared-memory namespace of its own (so a
// test never meets the device table of a running QRX or of another test
// program), and where the build and the sources are (kept when the caller
// already set them). Whichever way the program ends, the namespaces named
// after it are removed; the device libraries' statics may still touch their
// locks while the program exits, hence the removal at exit as well.
class TestEnvironment {
 public:
  TestEnvironment() {
    ::setenv("LC_ALL", "C", 1);
    ::setenv("LANG", "C", 1);
    ::setenv("QRX_BIN_DIR", QRX_DEFAULT_BIN_DIR, 0);
    ::setenv("QRX_SOURCE_DIR", QRX_DEFAULT_SOURCE_DIR, 0);
    ::setenv("ZQ_IPC_NAMESPACE", IpcNamespaceOfThisProcess("qrxtest-").c_str(), 0);
    std::atexit(&RemoveIpcNamespacesOfThisProcess);
  }
  ~TestEnvironment() { RemoveIpcNamespacesOfThisProcess(); }

 private:
  PrivateHome home_;
};
