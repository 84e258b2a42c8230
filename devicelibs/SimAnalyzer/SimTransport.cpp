#include "SimTransport.h"

namespace simanalyzer {
namespace {

class SimDeviceHandle : public zqplatform::UsbDeviceHandle {
 public:
  explicit SimDeviceHandle(std::shared_ptr<SimDevice> device) : device_(std::move(device)) {}

  zqplatform::UsbDeviceDescription description() const override { return device_->description(); }
  int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                      uint16_t length, uint32_t, int* transferred) override {
    return device_->control(requestType, request, value, index, data, length, transferred);
  }
  int bulkRead(uint8_t* data, int length, int* transferred, uint32_t timeoutMs) override {
    return device_->bulkRead(data, length, transferred, timeoutMs);
  }
  int bulkWrite(const uint8_t* data, int length, int* transferred, uint32_t) override {
    return device_->bulkWrite(data, length, transferred);
  }
  void abort() override { device_->abort(); }
  int resetPort() override { return device_->resetPort(); }

 private:
  std::shared_ptr<SimDevice> device_;
};

}  // namespace

SimTransport::SimTransport(const SimConfig& config) {
  for (const SimDeviceOptions& options : config.devices)
    devices_.push_back(std::make_shared<SimDevice>(options));
  for (const SimFaultSetting& fault : config.faults)
    for (auto& device : devices_)
      if (fault.index < 0 || fault.index == device->options().index) device->faults().apply(fault.knob);
}

int SimTransport::enumerate(std::vector<zqplatform::UsbDeviceDescription>* devices) {
  devices->clear();
  for (const auto& device : devices_) {
    device->pollFaultFile();
    if (!device->faults().unplugged) devices->push_back(device->description());
  }
  return zqplatform::kUsbOk;
}

std::unique_ptr<zqplatform::UsbDeviceHandle> SimTransport::open(const std::string& path, int* status) {
  for (const auto& device : devices_) {
    if (device->path() != path) continue;
    device->pollFaultFile();
    if (device->faults().unplugged) {
      *status = zqplatform::kUsbNoDevice;
      return nullptr;
    }
    *status = zqplatform::kUsbOk;
    return std::make_unique<SimDeviceHandle>(device);
  }
  *status = zqplatform::kUsbNotFound;
  return nullptr;
}

}  // namespace simanalyzer
