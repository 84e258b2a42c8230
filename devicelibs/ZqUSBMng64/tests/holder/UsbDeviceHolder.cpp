// Test helper: a second process that takes a device of the shared table and
// holds it until it is killed. Usage: UsbDeviceHolder <device path>
// The environment (simulated analyzers, IPC namespace) comes from the test.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ZqUSBMng64.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (!InitUSBMng()) return 3;
  const int count = GetDeviceCnt();
  static unsigned char info[20368];
  GetDeviceInfo(info);
  for (int i = 0; i < count; ++i) {
    if (!ConnectDev(i, true)) continue;
    char serial[32] = {};
    GetTestCode(i, 25, serial);
    // Keep only the device asked for.
    unsigned char record[312];
    std::memcpy(record, info + 140 + 304 * i, 304);
    if (std::string(reinterpret_cast<char*>(record) + 48) == argv[1]) {
      std::printf("holding %d\n", i);
      std::fflush(stdout);
      for (;;) ::pause();
    }
    ConnectDev(i, false);
  }
  return 4;
}
