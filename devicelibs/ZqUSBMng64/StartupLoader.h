#pragma once

#include <cstdint>
#include <vector>

#include "CCyFX3Device.h"

// Downloads a start-up image into the USB controller's RAM through its boot
// loader and starts it. Each piece is written and read back up to three
// times.
namespace zqusb {

class StartupLoader {
 public:
  enum Result { kOk = 0, kVerifyFailed = 1, kNotAnImage = 3, kTruncated = 5, kTooShort = 8 };
  static constexpr uint8_t kRamRequest = 0xA0;

  static int download(CCyFX3Device& device, const uint8_t* image, size_t length);

  // Product id of a boot loader -> image kind, in table order; 0 when none.
  static const std::vector<std::pair<uint16_t, int>>& productKinds();
  static bool isInstrumentProduct(uint16_t productId);
};

}  // namespace zqusb
