#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "SimBulkHandler.h"
#include "SimDeviceOptions.h"
#include "SimFaults.h"
#include "SimFpga.h"
#include "SimSpiFlash.h"
#include "zqplatform/UsbDeviceDescription.h"

// One simulated analyzer: the device side of the USB manager's requests. It
// answers vendor control requests for controller RAM (the boot loader),
// boot memory (EEPROM or SPI flash), FPGA configuration and status, device
// parameters and I/O expanders, and passes data-pipe writes to its bulk
// handler unless the FPGA is taking its configuration.
namespace simanalyzer {

class SimDevice {
 public:
  // Expander register through which the POD identification memory is read
  // (offset in the first byte of the request), and that memory's size.
  static constexpr uint8_t kPodMemoryRegister = 0x50;
  static constexpr size_t kPodMemorySize = 128;

  explicit SimDevice(const SimDeviceOptions& options);

  std::string path() const { return "sim:" + std::to_string(options_.index); }
  const SimDeviceOptions& options() const { return options_; }
  zqplatform::UsbDeviceDescription description() const;

  // Transport side (UsbStatus results).
  int control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
              uint16_t length, int* transferred);
  int bulkWrite(const uint8_t* data, int length, int* transferred);
  int bulkRead(uint8_t* data, int length, int* transferred, uint32_t timeoutMs);
  void abort();
  int resetPort();

  // Handler side.
  void queueIn(const uint8_t* data, size_t size);
  void clearIn();
  void setBulkHandler(std::unique_ptr<SimBulkHandler> handler);
  SimBulkHandler* bulkHandler() const { return handler_.get(); }

  // Test side.
  SimFaults& faults() { return faults_; }
  // Applies the knobs of the options' fault file when it changed.
  void pollFaultFile();
  bool isBootLoader() const;
  bool fpgaRunning() const;
  // The firmware id of the FPGA image that runs, 0 when none does.
  uint32_t runningFirmware() const;
  std::string fpgaRefusal() const;
  int fpgaLoads() const;
  std::vector<std::string> log() const;
  // Adds a line to the log (handlers; never called with the lock held).
  void logLine(const std::string& line);
  void writeBootMemory(uint32_t address, const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> readBootMemory(uint32_t address, size_t length) const;
  std::vector<uint8_t> readSpiFlash(uint32_t address, size_t length) const;
  int32_t parameter(uint8_t id) const;
  // Bytes the I/O expanders took, in order.
  std::vector<std::vector<uint8_t>> expanderWrites() const;
  size_t queuedInBytes() const;
  // The identification memory of the POD behind an expander: identity text
  // 0-15, model name 16-31, flags 32, property byte 33, calibration 64-127;
  // all ones without a POD.
  std::vector<uint8_t> podMemory(int position) const;

 private:
  int controlIn(uint8_t request, uint32_t address, uint8_t* data, uint16_t length, int* transferred);
  int controlOut(uint8_t request, uint32_t address, const uint8_t* data, uint16_t length);
  void startFirmware(uint32_t entry);
  void note(const std::string& line);
  uint8_t memoryByte(uint32_t address) const;
  void setMemoryByte(uint32_t address, uint8_t value);

  SimDeviceOptions options_;
  SimFaults faults_;
  mutable std::mutex mutex_;
  std::condition_variable inReady_;
  bool bootLoader_;
  std::unordered_map<uint32_t, uint8_t> ram_;
  std::unordered_map<uint32_t, std::vector<uint8_t>> eepromPages_;
  SimSpiFlash spi_;
  SimFpga fpga_;
  int fpgaLoads_ = 0;
  std::unordered_map<uint8_t, int32_t> parameters_;
  std::vector<uint8_t> expanderHeader_;
  std::vector<std::vector<uint8_t>> expanderWrites_;
  std::vector<uint8_t> inBuffer_;
  size_t inPosition_ = 0;
  uint64_t abortGeneration_ = 0;
  uint32_t garbageState_ = 0x1234567;
  uint8_t lastLoadCode_ = 0x11;
  std::vector<std::string> log_;
  std::unique_ptr<SimBulkHandler> handler_;
  std::mutex faultFileMutex_;
  std::string faultFileSeen_;
};

}  // namespace simanalyzer
