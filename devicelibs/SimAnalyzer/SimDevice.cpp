#include "SimDevice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "SimBootImage.h"
#include "SimConfig.h"
#include "SimIdentity.h"
#include "SimInfoBlock.h"
#include "SimInstrumentBulk.h"
#include "mso/SimMsoBulk.h"
#include "packet/SimPacketBulk.h"
#include "zqplatform/UsbStatus.h"

namespace simanalyzer {
namespace {

constexpr uint8_t kPodDacRegister = 24;

constexpr uint32_t kInfoAddressSmall = 1024;
constexpr uint32_t kInfoAddressLarge = 0x4000000;
constexpr uint32_t kSpiInfoAddress = 0x20400;
// The load request: this prefix and a code (0x11 before a firmware load).
constexpr uint8_t kLoadPrefix[4] = {0x5A, 0x0F, 0x12, 0x06};
constexpr uint8_t kLoadPreparationCode = 0x11;

}  // namespace

SimDevice::SimDevice(const SimDeviceOptions& options)
    : options_(options), bootLoader_(options.startsAsBootLoader), fpga_(options.modelCode) {
  if (options_.identity.empty())
    options_.identity = "SIM" + std::to_string(options_.modelCode) + "-" + std::to_string(options_.index);
  SimInfoContent content;
  content.modelCode = options_.modelCode;
  content.identity = options_.identity;
  content.scrambled = options_.scrambledInfo;
  content.testWordA += static_cast<uint32_t>(options_.index);
  const std::vector<uint8_t> info = SimInfoBlock::build(content);
  const uint16_t pid = productIdForModel(options_.modelCode);
  switch (options_.memoryKind) {
    case 0:
      writeBootMemory(0, std::vector<uint8_t>(16, 0));
      writeBootMemory(kInfoAddressSmall, info);
      break;
    case 2:
      writeBootMemory(0, {'C', 'Y', 0x1C, 0xB0, 0xE0, 0x08, 0, 0, 0x00, 0x01, 0, 0, 0x10, 0x40, 0x2D, 0xE9});
      writeBootMemory(kInfoAddressLarge + 2, info);
      break;
    case 3:
      writeBootMemory(0, {'E', 'E', 'P', ' ', 'N', 'G', 0, 0});
      std::copy(info.begin(), info.end(), spi_.memory().begin() + kSpiInfoAddress);
      break;
    default:
      writeBootMemory(0, {'C', 'Y', 0x19, 0xB2, static_cast<uint8_t>(pid), static_cast<uint8_t>(pid >> 8),
                          static_cast<uint8_t>(kInstrumentVendorId),
                          static_cast<uint8_t>(kInstrumentVendorId >> 8), 0, 0, 0, 0, 0, 0, 0, 0});
      writeBootMemory(kInfoAddressLarge, info);
      break;
  }
  // Model 600 is the packet analyzer.
  if (options_.modelCode == 600)
    handler_ = std::make_unique<SimPacketBulk>(*this);
  else if (const int family = msoFamilyForModel(options_.modelCode))
    handler_ = std::make_unique<SimMsoBulk>(family, options_.msoStream, options_.msoEngine);
  else
    handler_ = std::make_unique<SimInstrumentBulk>();
}

zqplatform::UsbDeviceDescription SimDevice::description() const {
  std::lock_guard<std::mutex> lock(mutex_);
  zqplatform::UsbDeviceDescription d;
  d.path = path();
  if (bootLoader_) {
    d.vendorId = kBootLoaderVendorId;
    d.productId = kBootLoaderProductId;
    d.bcdUsb = 0x0210;
    d.speedCode = 2;
  } else {
    d.vendorId = kInstrumentVendorId;
    d.productId = productIdForModel(options_.modelCode);
    d.speedCode = options_.speedCode;
    d.bcdUsb = options_.speedCode == 4 ? 0x0300 : 0x0210;
  }
  return d;
}

void SimDevice::pollFaultFile() {
  if (options_.faultFile.empty()) return;
  struct stat st {};
  if (::stat(options_.faultFile.c_str(), &st) != 0) return;
  const std::string stamp = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
                            ":" + std::to_string(st.st_size);
  std::lock_guard<std::mutex> lock(faultFileMutex_);
  if (stamp == faultFileSeen_) return;
  faultFileSeen_ = stamp;
  std::ifstream in(options_.faultFile);
  std::stringstream text;
  text << in.rdbuf();
  std::string knobs = text.str();
  for (char& c : knobs)
    if (c == '\n' || c == '\r') c = ',';
  for (const SimFaultSetting& fault : SimConfig::parseFaults(knobs))
    if (fault.index < 0 || fault.index == options_.index) faults_.apply(fault.knob);
  inReady_.notify_all();
}

void SimDevice::note(const std::string& line) {
  log_.push_back(line);
  if (options_.logFile.empty()) return;
  if (FILE* file = std::fopen(options_.logFile.c_str(), "a")) {
    std::fprintf(file, "%s: %s\n", path().c_str(), line.c_str());
    std::fclose(file);
  }
}

std::vector<uint8_t> SimDevice::podMemory(int position) const {
  std::vector<uint8_t> memory(kPodMemorySize, 0xFF);
  if (position < 0 || position > 3 || !((options_.podMask >> position) & 1)) return memory;
  const std::string& name = options_.pods[size_t(position)];
  if (name.empty()) return memory;
  std::fill(memory.begin(), memory.end(), 0);
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 15), memory.begin());
  const std::string model = "ZPA2-" + std::to_string(10 + position);
  std::copy(model.begin(), model.end(), memory.begin() + 16);
  memory[32] = 0;  // no calibration block stored
  memory[33] = 0;  // property byte
  return memory;
}

uint8_t SimDevice::memoryByte(uint32_t address) const {
  const auto page = eepromPages_.find(address >> 8);
  return page == eepromPages_.end() ? 0xFF : page->second[address & 0xFF];
}

void SimDevice::setMemoryByte(uint32_t address, uint8_t value) {
  auto& page = eepromPages_[address >> 8];
  if (page.empty()) page.assign(256, 0xFF);
  page[address & 0xFF] = value;
}

void SimDevice::writeBootMemory(uint32_t address, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < bytes.size(); ++i) setMemoryByte(address + static_cast<uint32_t>(i), bytes[i]);
}

std::vector<uint8_t> SimDevice::readBootMemory(uint32_t address, size_t length) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<uint8_t> out(length);
  for (size_t i = 0; i < length; ++i) out[i] = memoryByte(address + static_cast<uint32_t>(i));
  return out;
}

std::vector<uint8_t> SimDevice::readSpiFlash(uint32_t address, size_t length) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<uint8_t> out;
  auto& memory = const_cast<SimSpiFlash&>(spi_).memory();
  for (size_t i = 0; i < length && address + i < memory.size(); ++i) out.push_back(memory[address + i]);
  return out;
}

int SimDevice::control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                       uint16_t length, int* transferred) {
  *transferred = 0;
  pollFaultFile();
  if (faults_.unplugged) return zqplatform::kUsbNoDevice;
  if ((requestType & 0x60) != 0x40 || (length && !data)) return zqplatform::kUsbStall;
  int status;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint32_t address = static_cast<uint32_t>(index) << 16 | value;
    // Only the boot loader serves controller RAM; the instrument firmware
    // serves everything else.
    if (bootLoader_ != (request == 0xA0)) return zqplatform::kUsbStall;
    if (requestType & 0x80) return controlIn(request, address, data, length, transferred);
    status = controlOut(request, address, data, length);
    if (status == zqplatform::kUsbOk) *transferred = length;
  }
  // The handler answers a load request by queueing, which takes the lock.
  if (status == zqplatform::kUsbOk && (request == 0xCC || request == 0xCD) && handler_)
    handler_->onLoadRequest(*this, data[4]);
  return status;
}

int SimDevice::controlIn(uint8_t request, uint32_t address, uint8_t* data, uint16_t length,
                         int* transferred) {
  std::memset(data, 0, length);
  switch (request) {
    case 0xA0:
      for (uint16_t i = 0; i < length; ++i) {
        const auto it = ram_.find(address + i);
        data[i] = it == ram_.end() ? 0 : it->second;
      }
      break;
    case 0xB3:
      for (uint16_t i = 0; i < length; ++i) data[i] = memoryByte(address + i);
      break;
    case 0xB1:
      if (length) data[0] = fpga_.done() ? 1 : 0;
      break;
    case 0xB5:
      if (length > 2) data[2] = 0;
      break;
    case 0xB6:
      fpga_.startConfiguration(options_.speedCode >= 4 ? 255 : 127);
      fpga_.forceFailure(faults_.failFpgaLoad);
      ++fpgaLoads_;
      break;
    case 0xB9:
      fpga_.finishConfiguration();
      note(fpga_.running() ? "FPGA running" : "FPGA refused: " + fpga_.refusal());
      break;
    case 0xBB:
      if (length > 0) data[0] = fpga_.done() || fpga_.running() ? 1 : 0;
      if (length > 2) data[2] = fpga_.running() ? 2 : 0;
      break;
    case 0xBE:
      if (expanderHeader_.size() >= 5 && expanderHeader_[3] == kPodMemoryRegister) {
        const std::vector<uint8_t> memory = podMemory(expanderHeader_[2]);
        note("POD memory read of " + std::to_string(length) + " bytes from expander " +
             std::to_string(expanderHeader_[2]));
        for (size_t i = 0; i < length; ++i) {
          const size_t at = expanderHeader_[4] + i;
          data[i] = at < memory.size() ? memory[at] : 0xFF;
        }
        break;
      }
      for (size_t i = 0; i < length && i + 4 < expanderHeader_.size(); ++i) data[i] = expanderHeader_[4 + i];
      break;
    case 0xCC:
      // Answer to the host's load request: its prefix and code.
      for (uint16_t i = 0; i < length && i < 4; ++i) data[i] = kLoadPrefix[i];
      if (length > 4) data[4] = lastLoadCode_;
      break;
    case 0xC0:
    case 0xC4:
    case 0xC5:
    case 0xC6:
    case 0xC7:
      // Presence answer: bytes 3+4i and 4+4i are 0 for an expander that answers.
      for (int i = 0; i < 4; ++i) {
        const bool present = (options_.podMask >> i) & 1;
        if (3 + 4 * i + 1 < length) {
          data[3 + 4 * i] = present ? 0 : 1;
          data[4 + 4 * i] = present ? 0 : 1;
        }
      }
      break;
    case 0xCE: {
      const auto& answer = spi_.answer();
      std::copy_n(answer.begin(), std::min<size_t>(answer.size(), length), data);
      break;
    }
    default:
      return zqplatform::kUsbStall;
  }
  *transferred = length;
  return zqplatform::kUsbOk;
}

int SimDevice::controlOut(uint8_t request, uint32_t address, const uint8_t* data, uint16_t length) {
  switch (request) {
    case 0xA0:
      if (length == 0) {
        startFirmware(address);
        return options_.startRequestUnanswered ? zqplatform::kUsbNoDevice : zqplatform::kUsbOk;
      }
      for (uint16_t i = 0; i < length; ++i) ram_[address + i] = data[i];
      return zqplatform::kUsbOk;
    case 0xB2:
      if (length < 4) return zqplatform::kUsbStall;
      fpga_.announceRaw(static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24));
      fpga_.forceFailure(faults_.failFpgaLoad);
      ++fpgaLoads_;
      return zqplatform::kUsbOk;
    case 0xB4:
      if (options_.memoryKind == 3) return zqplatform::kUsbStall;
      for (uint16_t i = 0; i < length; ++i) setMemoryByte(address + i, data[i]);
      return zqplatform::kUsbOk;
    case 0xBF: {
      // A POD's threshold DAC (register 24) takes one three-byte command:
      // channel mask, then the 12-bit code.
      if (expanderHeader_.size() >= 4 && expanderHeader_[3] == kPodDacRegister && length != 3) {
        note("expander write of " + std::to_string(length) + " bytes to the DAC register refused");
        return zqplatform::kUsbStall;
      }
      expanderWrites_.emplace_back(data, data + length);
      std::string line = "expander write of " + std::to_string(length) + " bytes";
      if (expanderHeader_.size() >= 4) {
        char where[48];
        std::snprintf(where, sizeof where, " to expander %u register %u:", expanderHeader_[2],
                      expanderHeader_[3]);
        line += where;
        for (uint16_t i = 0; i < length; ++i) {
          char byte[4];
          std::snprintf(byte, sizeof byte, " %02X", data[i]);
          line += byte;
        }
      }
      note(line);
      return zqplatform::kUsbOk;
    }
    case 0xCC:
    case 0xCD:
      if (length < 5 || std::memcmp(data, kLoadPrefix, 4) != 0) return zqplatform::kUsbStall;
      lastLoadCode_ = data[4];
      if (data[4] == kLoadPreparationCode)
        note(request == 0xCC ? "load preparation (LA mode)" : "load preparation");
      return zqplatform::kUsbOk;
    case 0xC1:
      expanderHeader_.assign(data, data + length);
      return zqplatform::kUsbOk;
    case 0xC2:
      if (length < 2) return zqplatform::kUsbStall;
      parameters_[data[0]] = data[1];
      return zqplatform::kUsbOk;
    case 0xCF:
      if (options_.memoryKind != 3) return zqplatform::kUsbStall;
      return spi_.packet(data, length) ? zqplatform::kUsbOk : zqplatform::kUsbStall;
    default:
      return zqplatform::kUsbStall;
  }
}

void SimDevice::startFirmware(uint32_t entry) {
  std::vector<uint8_t> image;
  for (uint32_t a = entry;; ++a) {
    const auto it = ram_.find(a);
    if (it == ram_.end()) break;
    image.push_back(it->second);
  }
  std::string why;
  if (SimBootImage::check(image, startupKindForBootProduct(kBootLoaderProductId), &why)) {
    bootLoader_ = false;
    ram_.clear();
    note("start-up firmware started, re-enumerating as the instrument");
  } else {
    note("start-up firmware refused: " + why);
  }
}

int SimDevice::bulkWrite(const uint8_t* data, int length, int* transferred) {
  *transferred = 0;
  pollFaultFile();
  if (faults_.unplugged) return zqplatform::kUsbNoDevice;
  if (length < 0 || (length && !data)) return zqplatform::kUsbInvalidArgument;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bootLoader_) return zqplatform::kUsbStall;
    if (fpga_.state() == SimFpga::State::Configuring) {
      if (fpga_.expectingRaw())
        fpga_.feedRaw(data, static_cast<size_t>(length));
      else
        fpga_.feedConverted(data, static_cast<size_t>(length));
      *transferred = length;
      return zqplatform::kUsbOk;
    }
  }
  if (handler_) handler_->onBulkOut(*this, data, static_cast<size_t>(length));
  *transferred = length;
  return zqplatform::kUsbOk;
}

int SimDevice::bulkRead(uint8_t* data, int length, int* transferred, uint32_t timeoutMs) {
  *transferred = 0;
  pollFaultFile();
  if (faults_.unplugged) return zqplatform::kUsbNoDevice;
  if (length < 0 || (length && !data)) return zqplatform::kUsbInvalidArgument;
  if (handler_ && queuedInBytes() == 0) handler_->onBulkInIdle(*this);
  std::unique_lock<std::mutex> lock(mutex_);
  const uint64_t generation = abortGeneration_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto ready = [&] {
    return abortGeneration_ != generation || faults_.unplugged ||
           (!faults_.stallBulkIn && inPosition_ < inBuffer_.size());
  };
  if (!inReady_.wait_until(lock, deadline, ready)) return zqplatform::kUsbTimeout;
  if (faults_.unplugged) return zqplatform::kUsbNoDevice;
  if (abortGeneration_ != generation) return zqplatform::kUsbIoError;
  size_t count = std::min(inBuffer_.size() - inPosition_, static_cast<size_t>(length));
  if (faults_.shortReads && count > 1) count /= 2;
  std::memcpy(data, inBuffer_.data() + inPosition_, count);
  inPosition_ += count;
  if (faults_.garbageReads)
    for (size_t i = 0; i < count; ++i) {
      garbageState_ = garbageState_ * 1103515245u + 12345u;
      data[i] = static_cast<uint8_t>(garbageState_ >> 16);
    }
  if (inPosition_ == inBuffer_.size()) {
    inBuffer_.clear();
    inPosition_ = 0;
  }
  *transferred = static_cast<int>(count);
  return zqplatform::kUsbOk;
}

void SimDevice::abort() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++abortGeneration_;
  inReady_.notify_all();
}

int SimDevice::resetPort() {
  if (faults_.unplugged) return zqplatform::kUsbNoDevice;
  std::lock_guard<std::mutex> lock(mutex_);
  ram_.clear();
  note("port reset");
  return zqplatform::kUsbOk;
}

void SimDevice::queueIn(const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  inBuffer_.insert(inBuffer_.end(), data, data + size);
  inReady_.notify_all();
}

void SimDevice::clearIn() {
  std::lock_guard<std::mutex> lock(mutex_);
  inBuffer_.clear();
  inPosition_ = 0;
}

size_t SimDevice::queuedInBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return inBuffer_.size() - inPosition_;
}

void SimDevice::setBulkHandler(std::unique_ptr<SimBulkHandler> handler) { handler_ = std::move(handler); }

bool SimDevice::isBootLoader() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bootLoader_;
}

bool SimDevice::fpgaRunning() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fpga_.running();
}

uint32_t SimDevice::runningFirmware() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fpga_.firmwareId();
}

std::string SimDevice::fpgaRefusal() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fpga_.refusal();
}

int SimDevice::fpgaLoads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fpgaLoads_;
}

void SimDevice::logLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  note(line);
}

std::vector<std::string> SimDevice::log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

int32_t SimDevice::parameter(uint8_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = parameters_.find(id);
  return it == parameters_.end() ? -1 : it->second;
}

std::vector<std::vector<uint8_t>> SimDevice::expanderWrites() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return expanderWrites_;
}

}  // namespace simanalyzer
