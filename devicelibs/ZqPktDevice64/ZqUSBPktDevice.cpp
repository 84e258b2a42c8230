#include "ZqUSBPktDevice.h"

#include <chrono>
#include <cstring>

#include "DiagnosticLog.h"
#include "PacketFormat.h"
#include "UsbBackend.h"
#include "zqplatform/Sleep.h"

// Life cycle of a packet device and its read thread.
namespace zqpkt {
namespace {

UsbBackend& usb() { return UsbBackend::instance(); }

int64_t nowMs() { return static_cast<int64_t>(zqplatform::monotonicMs()) + 1; }

constexpr int32_t kTransferTimeoutMs = 1000;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

ZqUSBPktDevice::ZqUSBPktDevice(int32_t usbIndex) : ZqUSBDevice(usbIndex) {
  parser_.setNameProvider([this] { return SerialNumber(); });
  dmaReader_.setListener(
      [this](const DMAState& previous, const DMAState& current) { OnDmaStateChanged(previous, current); });
  psReader_.setListener([this](const PSResponseHeader& header, const uint8_t* data, size_t length,
                               bool last) { OnPsResponse(header, data, length, last); });
  parser_.setHandler(kAxisLaData,
                     [this](uint8_t, const uint8_t* data, size_t length, bool) { OnLaData(data, length); });
  parser_.setHandler(kAxisLaFlowControl, [this](uint8_t, const uint8_t* data, size_t length, bool) {
    OnLaFlowControl(data, length);
  });
  parser_.setHandler(kAxisDmaState, [this](uint8_t, const uint8_t* data, size_t length, bool) {
    dmaReader_.feed(data, length);
  });
  parser_.setHandler(
      kAxisPs, [this](uint8_t, const uint8_t* data, size_t length, bool) { psReader_.feed(data, length); });
  staging_.assign(kStagingCapacity, 0);
  resetLaTarget();
  lastReadMs_ = nowMs();
  readThread_ = std::thread([this] { read_fn(); });
  LogLine("Starting a pkt device on usb vm id %d", usbIndex);
}

ZqUSBPktDevice::~ZqUSBPktDevice() { StopReadThread(); }

void ZqUSBPktDevice::resetLaTarget() {
  readActive_ = false;
  target_ = staging_.data();
  filled_ = 0;
  targetCapacity_ = kStagingCapacity;
}

void ZqUSBPktDevice::read_fn() {
  std::vector<uint8_t> buffer(kReadBufferSize);
  lastReadMs_ = nowMs();
  LogLine("read_fn: starting read thread, usb vm id: %d", usbIndex());
  bool wasDisconnected = false;
  while (!stop_) {
    if (wasDisconnected) {
      if (!usb().loaded() || !usb().fn().IsConnect(usbIndex())) {
        LogLine("read_fn: not connected, usb vm id: %d", usbIndex());
        pause(200);
        continue;
      }
      wasDisconnected = false;
    }
    if (!usb().loaded()) {
      pause(200);
      continue;
    }
    int32_t n = static_cast<int32_t>(kReadBufferSize);
    usb().fn().ReadData(usbIndex(), buffer.data(), &n);
    LogLine("read_fn: read size: %d, usb vm id: %d", n, usbIndex());
    if (n > 0) {
      lastReadMs_ = nowMs();
      parser_.ParsePktIO(buffer.data(), static_cast<size_t>(n));
      continue;
    }
    if (usb().loaded() && usb().fn().IsConnect(usbIndex())) {
      pause(5);
    } else {
      wasDisconnected = true;
      LogLine("read_fn: not connected, usb vm id: %d", usbIndex());
      pause(200);
    }
  }
}

void ZqUSBPktDevice::StopReadThread() {
  stop_ = true;
  {
    std::lock_guard<std::mutex> lock(laMutex_);
    laChanged_.notify_all();
  }
  if (readThread_.joinable() && readThread_.get_id() != std::this_thread::get_id()) readThread_.join();
}

void ZqUSBPktDevice::start_read_thread() {
  if (readThread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(inFlightMutex_);
    inFlight_.clear();
  }
  if (usb().loaded()) usb().fn().SetWaitTimeOut(usbIndex(), kTransferTimeoutMs);
  parser_.reset();
  dmaReader_.reset();
  psReader_.reset();
  eventBody_.clear();
  {
    std::lock_guard<std::mutex> lock(laMutex_);
    resetLaTarget();
    creditCarry_ = 0;
  }
  inFlightChanged_.notify_all();
  stop_ = false;
  lastReadMs_ = nowMs();
  readThread_ = std::thread([this] { read_fn(); });
  LogLine("start_read_thread: read thread restarted, usb vm id: %d", usbIndex());
}

bool ZqUSBPktDevice::IsConnect() {
  if (!usb().loaded() || !usb().fn().IsConnect(usbIndex())) return false;
  const int64_t last = lastReadMs_;
  return last == 0 || nowMs() - last < kLivenessWindowMs;
}

bool ZqUSBPktDevice::Disconnect() {
  StopReadThread();
  lastReadMs_ = 0;
  {
    std::lock_guard<std::mutex> lock(laMutex_);
    resetLaTarget();
    laChanged_.notify_all();
  }
  eventBody_.clear();
  ClearEvents();
  ForgetSerialNumber();
  return usb().loaded() && usb().fn().ConnectDev(usbIndex(), false);
}

bool ZqUSBPktDevice::Reconnect() {
  if (!usb().loaded()) return false;
  if (!usb().fn().IsConnect(usbIndex()) && !usb().fn().ConnectDev(usbIndex(), true)) {
    LogLine("Reconnect: backend ConnectDev failed, usb vm id: %d", usbIndex());
    return false;
  }
  start_read_thread();
  return true;
}

std::vector<uint8_t> ZqUSBPktDevice::BuildAxisPacket(uint8_t axis, uint8_t tag, const void* data,
                                                     size_t length) {
  const size_t padded = (length + 3) & ~static_cast<size_t>(3);
  std::vector<uint8_t> transfer(kOutHeaderSize + 4 * padded, 0);
  putLe32(transfer.data(), kPktHeaderMagic);
  transfer[4] = axis;
  transfer[5] = tag;
  putLe16(transfer.data() + 6, static_cast<uint16_t>(padded));
  if (length) std::memcpy(transfer.data() + kOutHeaderSize, data, length);
  return transfer;
}

bool ZqUSBPktDevice::SendAxisPacket(uint8_t axis, uint8_t tag, const void* data, size_t length) {
  // The length field is 16 bits wide.
  if (length > 0xFFFC || (length && !data)) return false;
  const std::vector<uint8_t> transfer = BuildAxisPacket(axis, tag, data, length);
  if (dumpsEnabled()) {
    const std::string name = SerialNumber();
    DumpRaw(name.c_str(), kDumpAxisTx, axis, data, length);
    DumpRaw(name.c_str(), kDumpWrite, 0, transfer.data(), transfer.size());
  }
  return usb().fn().WriteData(usbIndex(), transfer.data(), static_cast<int32_t>(transfer.size()));
}

bool ZqUSBPktDevice::WriteData(const void* data, size_t length) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  return usb().loaded() && SendAxisPacket(kAxisHostData, 0, data, length);
}

bool ZqUSBPktDevice::WriteEeprom(int32_t address, const void* data, int32_t length) {
  return usb().loaded() && data && usb().fn().WriteEeprom(usbIndex(), address, data, length);
}

bool ZqUSBPktDevice::ReadEeprom(int32_t address, void* buffer, int32_t length) {
  return usb().loaded() && buffer && usb().fn().ReadEeprom(usbIndex(), address, buffer, length);
}

bool ZqUSBPktDevice::ReadEepromEx(void* record) {
  return usb().loaded() && record && usb().fn().ReadEepromEx(usbIndex(), record);
}

void ZqUSBPktDevice::SetWaitTimeOut(int32_t milliseconds) { laReadTimeoutMs_ = milliseconds; }

}  // namespace zqpkt
