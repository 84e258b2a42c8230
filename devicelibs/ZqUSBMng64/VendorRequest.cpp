#include "VendorRequest.h"

#include <algorithm>

namespace zqusb {

bool VendorRequest::send(CCyFX3Device& device) const {
  std::lock_guard<std::recursive_mutex> lock(device.transferLock());
  if (length < 0 || (length > 0 && !data)) return false;
  if (length == 0) {
    int count = 0;
    return device.controlTransfer(in, request, value, index, nullptr, &count);
  }
  for (int32_t position = 0; position < length;) {
    const int piece = std::min<int32_t>(length - position, 0xFFFF);
    int count = piece;
    if (!device.controlTransfer(in, request, value, index, data + position, &count) || count != piece)
      return false;
    position += piece;
  }
  return true;
}

}  // namespace zqusb
