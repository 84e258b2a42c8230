#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SharedMemorySegment.h"
#include "SimTransport.h"
#include "UsbManager.h"
#include "UsbTransportSelector.h"
#include "ZqUSBMng64.h"
#include "zqplatform/NamedLock.h"
#include "zqplatform/SharedMemory.h"
#include "zqplatform/Sleep.h"

// A private simulated bus for one test: the analyzers given, fixed waits
// scaled to nothing, and shared-memory names of this test process only (so
// concurrent test processes and a running QRX never meet).
class SimBusFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const std::string space = "t" + std::to_string(::getpid());
    ::setenv("ZQ_IPC_NAMESPACE", space.c_str(), 0);
    zqplatform::setSleepScale(0);
  }

  void TearDown() override {
    CloseUSBMng();
    zqusb::installUsbTransport(nullptr);
    removeSharedObjects();
  }

  static void removeSharedObjects() {
    for (const char* key : {zqusb::UsbManager::kSharedKey, zqusb::UsbManager::kSharedKeyV1}) {
      zqplatform::SharedMemory::remove(zqusb::SharedMemorySegment::nativeKey(key));
      zqplatform::NamedLock::remove(zqusb::SharedMemorySegment::lockName(key));
    }
  }

  simanalyzer::SimTransport& bus(std::vector<simanalyzer::SimDeviceOptions> devices) {
    simanalyzer::SimConfig config;
    for (size_t i = 0; i < devices.size(); ++i) {
      devices[i].index = static_cast<int>(i);
      config.devices.push_back(devices[i]);
    }
    auto transport = std::make_shared<simanalyzer::SimTransport>(config);
    zqusb::installUsbTransport(transport);
    bus_ = transport.get();
    return *transport;
  }

  simanalyzer::SimTransport& bus(int count) { return bus(std::vector<simanalyzer::SimDeviceOptions>(count)); }

  // Starts the manager, scans and connects every device.
  int startAndConnectAll() {
    EXPECT_TRUE(InitUSBMng());
    const int count = GetDeviceCnt();
    for (int i = 0; i < count; ++i) EXPECT_TRUE(ConnectDev(i, true)) << "device " << i;
    return count;
  }

  // List index of the device whose record has this path.
  static int indexOfPath(const std::string& path) {
    zqusb::UsbManager* manager = zqusb::UsbManager::instance();
    for (int i = 0; manager && i < manager->deviceCount(); ++i)
      if (manager->entry(i)->record.path() == path) return i;
    return -1;
  }

  simanalyzer::SimTransport* bus_ = nullptr;
};
