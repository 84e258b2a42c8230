#pragma once

#include <cstdlib>

#include "PrivateHome.h"

// The environment every test program runs in, whoever starts it (ctest, a
// person, a debugger): the C locale for this process and the programs it
// starts, a private home folder, and where the build and the sources are
// (kept when the caller already set them).
class TestEnvironment {
 public:
  TestEnvironment() {
    ::setenv("LC_ALL", "C", 1);
    ::setenv("LANG", "C", 1);
    ::setenv("QRX_BIN_DIR", QRX_DEFAULT_BIN_DIR, 0);
    ::setenv("QRX_SOURCE_DIR", QRX_DEFAULT_SOURCE_DIR, 0);
  }

 private:
  PrivateHome home_;
};
