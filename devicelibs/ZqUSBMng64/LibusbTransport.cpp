#include "LibusbTransport.h"

#include <cstdio>

namespace zqusb {
namespace {

int speedCodeOf(libusb_device* device) {
  switch (libusb_get_device_speed(device)) {
    case LIBUSB_SPEED_LOW:
    case LIBUSB_SPEED_FULL:
      return 1;
    case LIBUSB_SPEED_HIGH:
      return 2;
    case LIBUSB_SPEED_SUPER:
    case LIBUSB_SPEED_SUPER_PLUS:
      return 4;
    default:
      return 0;
  }
}

class LibusbHandle : public zqplatform::UsbDeviceHandle {
 public:
  LibusbHandle(libusb_device_handle* handle, zqplatform::UsbDeviceDescription description, uint8_t in,
               uint8_t out, int maxTransfer)
      : handle_(handle),
        description_(std::move(description)),
        in_(in),
        out_(out),
        maxTransfer_(maxTransfer) {}
  ~LibusbHandle() override {
    libusb_release_interface(handle_, 0);
    libusb_close(handle_);
  }

  zqplatform::UsbDeviceDescription description() const override { return description_; }

  int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                      uint16_t length, uint32_t timeoutMs, int* transferred) override {
    const int result = libusb_control_transfer(handle_, requestType, request, value, index, data, length,
                                               timeoutMs ? timeoutMs : 1);
    *transferred = result < 0 ? 0 : result;
    return result < 0 ? LibusbTransport::statusFromLibusb(result) : zqplatform::kUsbOk;
  }
  int bulkRead(uint8_t* data, int length, int* transferred, uint32_t timeoutMs) override {
    return bulk(in_, data, length, transferred, timeoutMs);
  }
  int bulkWrite(const uint8_t* data, int length, int* transferred, uint32_t timeoutMs) override {
    return bulk(out_, const_cast<uint8_t*>(data), length, transferred, timeoutMs);
  }
  // libusb's synchronous transfers end at their own time-out; what remains
  // is to clear a halted pipe so the next transfer starts clean.
  void abort() override {
    if (in_) libusb_clear_halt(handle_, in_);
    if (out_) libusb_clear_halt(handle_, out_);
  }
  int resetPort() override { return LibusbTransport::statusFromLibusb(libusb_reset_device(handle_)); }
  int maxTransferSize() const override { return maxTransfer_; }

 private:
  int bulk(uint8_t endpoint, uint8_t* data, int length, int* transferred, uint32_t timeoutMs) {
    *transferred = 0;
    if (!endpoint) return zqplatform::kUsbNotSupported;
    // libusb reads a time-out of 0 as "wait for ever"; ours means "do not wait".
    const int result =
        libusb_bulk_transfer(handle_, endpoint, data, length, transferred, timeoutMs ? timeoutMs : 1);
    return LibusbTransport::statusFromLibusb(result);
  }

  libusb_device_handle* handle_;
  zqplatform::UsbDeviceDescription description_;
  uint8_t in_;
  uint8_t out_;
  int maxTransfer_;
};

}  // namespace

LibusbTransport::LibusbTransport() = default;

LibusbTransport::~LibusbTransport() {
  if (context_) libusb_exit(context_);
}

bool LibusbTransport::ready() {
  if (!initTried_) {
    initTried_ = true;
    if (libusb_init(&context_) != 0) context_ = nullptr;
  }
  return context_ != nullptr;
}

int LibusbTransport::statusFromLibusb(int error) {
  switch (error) {
    case LIBUSB_SUCCESS:
      return zqplatform::kUsbOk;
    case LIBUSB_ERROR_TIMEOUT:
      return zqplatform::kUsbTimeout;
    case LIBUSB_ERROR_PIPE:
      return zqplatform::kUsbStall;
    case LIBUSB_ERROR_NO_DEVICE:
      return zqplatform::kUsbNoDevice;
    case LIBUSB_ERROR_NOT_FOUND:
      return zqplatform::kUsbNotFound;
    case LIBUSB_ERROR_BUSY:
      return zqplatform::kUsbBusy;
    case LIBUSB_ERROR_OVERFLOW:
      return zqplatform::kUsbOverflow;
    case LIBUSB_ERROR_INVALID_PARAM:
      return zqplatform::kUsbInvalidArgument;
    case LIBUSB_ERROR_ACCESS:
      return zqplatform::kUsbAccessDenied;
    case LIBUSB_ERROR_NOT_SUPPORTED:
      return zqplatform::kUsbNotSupported;
    default:
      return zqplatform::kUsbIoError;
  }
}

std::string LibusbTransport::pathOf(libusb_device* device) {
  uint8_t ports[8];
  const int n = libusb_get_port_numbers(device, ports, 8);
  std::string path = "usb:" + std::to_string(libusb_get_bus_number(device)) + "-";
  if (n <= 0) return path + "a" + std::to_string(libusb_get_device_address(device));
  for (int i = 0; i < n; ++i) path += (i ? "." : "") + std::to_string(ports[i]);
  return path;
}

int LibusbTransport::enumerate(std::vector<zqplatform::UsbDeviceDescription>* devices) {
  devices->clear();
  std::lock_guard<std::mutex> lock(mutex_);
  if (!ready()) return zqplatform::kUsbNotSupported;
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(context_, &list);
  if (count < 0) return statusFromLibusb(static_cast<int>(count));
  for (ssize_t i = 0; i < count; ++i) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(list[i], &descriptor) != 0) continue;
    zqplatform::UsbDeviceDescription d;
    d.path = pathOf(list[i]);
    d.vendorId = descriptor.idVendor;
    d.productId = descriptor.idProduct;
    d.bcdUsb = descriptor.bcdUSB;
    d.speedCode = speedCodeOf(list[i]);
    devices->push_back(d);
  }
  libusb_free_device_list(list, 1);
  return zqplatform::kUsbOk;
}

std::unique_ptr<zqplatform::UsbDeviceHandle> LibusbTransport::open(const std::string& path, int* status) {
  std::lock_guard<std::mutex> lock(mutex_);
  *status = zqplatform::kUsbNotFound;
  if (path.empty() || !ready()) {
    *status = path.empty() ? zqplatform::kUsbInvalidArgument : zqplatform::kUsbNotSupported;
    return nullptr;
  }
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(context_, &list);
  if (count < 0) {
    *status = statusFromLibusb(static_cast<int>(count));
    return nullptr;
  }
  std::unique_ptr<zqplatform::UsbDeviceHandle> result;
  for (ssize_t i = 0; i < count && !result; ++i) {
    if (pathOf(list[i]) != path) continue;
    libusb_device_descriptor descriptor{};
    libusb_get_device_descriptor(list[i], &descriptor);
    libusb_device_handle* handle = nullptr;
    int error = libusb_open(list[i], &handle);
    if (error != 0) {
      *status = statusFromLibusb(error);
      break;
    }
    libusb_set_auto_detach_kernel_driver(handle, 1);
    error = libusb_claim_interface(handle, 0);
    if (error != 0) {
      libusb_close(handle);
      *status = statusFromLibusb(error);
      break;
    }
    uint8_t in = 0, out = 0;
    int maxTransfer = 0;
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(list[i], &config) == 0 && config->bNumInterfaces > 0 &&
        config->interface[0].num_altsetting > 0) {
      const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
      for (int e = 0; e < alt.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& ep = alt.endpoint[e];
        if ((ep.bmAttributes & 3) != LIBUSB_TRANSFER_TYPE_BULK) continue;
        if ((ep.bEndpointAddress & 0x80) && !in)
          in = ep.bEndpointAddress;
        else if (!(ep.bEndpointAddress & 0x80) && !out)
          out = ep.bEndpointAddress;
      }
    }
    if (config) libusb_free_config_descriptor(config);
    zqplatform::UsbDeviceDescription d;
    d.path = path;
    d.vendorId = descriptor.idVendor;
    d.productId = descriptor.idProduct;
    d.bcdUsb = descriptor.bcdUSB;
    d.speedCode = speedCodeOf(list[i]);
    result = std::make_unique<LibusbHandle>(handle, d, in, out, maxTransfer);
    *status = zqplatform::kUsbOk;
  }
  libusb_free_device_list(list, 1);
  return result;
}

}  // namespace zqusb
