#include "CCyFX3Device.h"

#include "SharedHandleRegistry.h"
#include "zqplatform/UsbStatus.h"

namespace zqusb {

bool CCyFX3Device::OpenPath(const std::string& path) {
  Close();
  if (path.empty()) {
    lastError_ = zqplatform::kUsbInvalidArgument;
    return false;
  }
  int status = zqplatform::kUsbOk;
  handle_ = SharedHandleRegistry::instance().acquire(path, &status);
  lastError_ = status;
  if (!handle_) return false;
  description_ = handle_->description();
  path_ = path;
  return true;
}

void CCyFX3Device::Close() {
  handle_.reset();
  description_ = {};
}

bool CCyFX3Device::controlTransfer(bool in, uint8_t request, uint16_t value, uint16_t index, uint8_t* buffer,
                                   int* length) {
  const int asked = length ? *length : 0;
  if (length) *length = 0;
  if (!handle_ || asked < 0 || asked > 0xFFFF) {
    lastError_ = handle_ ? zqplatform::kUsbInvalidArgument : zqplatform::kUsbNoDevice;
    return false;
  }
  // Target device, request type vendor.
  const uint8_t requestType = static_cast<uint8_t>((in ? 0x80 : 0x00) | 0x40);
  int transferred = 0;
  lastError_ = handle_->controlTransfer(requestType, request, value, index, buffer,
                                        static_cast<uint16_t>(asked), controlTimeoutMs_, &transferred);
  if (length) *length = transferred;
  return lastError_ == zqplatform::kUsbOk;
}

bool CCyFX3Device::bulkIn(uint8_t* buffer, int* length, bool quick) {
  const int asked = *length;
  *length = 0;
  if (!handle_) {
    lastError_ = zqplatform::kUsbNoDevice;
    return false;
  }
  int transferred = 0;
  // A packet device reads and writes at the same time from two threads: each
  // transfer judges its own status, not the shared last error.
  const int status = handle_->bulkRead(buffer, asked, &transferred, quick ? 50 : bulkInTimeoutMs_);
  lastError_ = status;
  *length = transferred;
  if (status == zqplatform::kUsbTimeout) handle_->abort();
  return status == zqplatform::kUsbOk;
}

bool CCyFX3Device::bulkOut(const uint8_t* buffer, int* length) {
  const int asked = *length;
  *length = 0;
  if (!handle_) {
    lastError_ = zqplatform::kUsbNoDevice;
    return false;
  }
  int transferred = 0;
  const int status = handle_->bulkWrite(buffer, asked, &transferred, bulkOutTimeoutMs_);
  lastError_ = status;
  *length = transferred;
  if (status == zqplatform::kUsbTimeout) handle_->abort();
  return status == zqplatform::kUsbOk;
}

bool CCyFX3Device::resetParentPort() {
  if (!handle_) return false;
  lastError_ = handle_->resetPort();
  return lastError_ == zqplatform::kUsbOk;
}

}  // namespace zqusb
