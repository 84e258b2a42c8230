#include "StartupLoader.h"

#include "zqplatform/ByteOrder.h"

#include <algorithm>
#include <cstring>

#include "VendorRequest.h"

namespace zqusb {
namespace {

using zqplatform::get32;

}  // namespace

const std::vector<std::pair<uint16_t, int>>& StartupLoader::productKinds() {
  static const std::vector<std::pair<uint16_t, int>> table = {
      {0x00F3, 1}, {0x00BC, 1}, {0x0053, 1}, {0x0100, 1}, {0x0180, 1}, {0x0300, 2},
      {0x0380, 3}, {0x0381, 4}, {0x0500, 5}, {0x0190, 1}, {0x0600, 6}};
  return table;
}

bool StartupLoader::isInstrumentProduct(uint16_t productId) {
  if (productId <= 255) return false;
  for (const auto& row : productKinds())
    if (row.first == productId) return true;
  return false;
}

int StartupLoader::download(CCyFX3Device& device, const uint8_t* image, size_t length) {
  if (!image || length < 2 || image[0] != 'C' || image[1] != 'Y') return kNotAnImage;
  size_t position = 4;
  while (true) {
    if (position + 8 > length) return kTruncated;
    const uint32_t words = get32(image + position);
    uint32_t address = get32(image + position + 4);
    position += 8;
    if (words == 0) {
      // The terminating section carries the entry point; a zero-length
      // request there starts the firmware. The controller may reboot into it
      // before answering, so a failed answer is no failed start: the
      // re-enumeration shows whether the firmware came up.
      VendorRequest::at(kRamRequest, address, nullptr, 0, false).send(device);
      return kOk;
    }
    uint64_t remaining = static_cast<uint64_t>(words) * 4;
    while (remaining > 0) {
      const size_t piece = static_cast<size_t>(std::min<uint64_t>(remaining, 2048));
      if (length < piece) return kTooShort;
      if (position + piece > length) return kTruncated;
      std::vector<uint8_t> data(image + position, image + position + piece);
      std::vector<uint8_t> back(piece);
      for (int pass = 1; pass <= 3; ++pass) {
        const bool ok =
            VendorRequest::at(kRamRequest, address, data.data(), static_cast<int32_t>(piece), false)
                .send(device) &&
            VendorRequest::at(kRamRequest, address, back.data(), static_cast<int32_t>(piece), true)
                .send(device) &&
            back == data;
        if (ok) break;
        if (pass == 3) return kVerifyFailed;
      }
      address += static_cast<uint32_t>(piece);
      position += piece;
      remaining -= piece;
    }
  }
}

}  // namespace zqusb
