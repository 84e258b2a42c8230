#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The USB controller start-up firmware images this library carries, looked
// up by resource-style name ":/Startup/<Win|Mac>/Kind<k>_Startup.bin" (kinds
// 1..6, kind 1 the logic-analyzer image). The real images are the hardware
// maker's; these stand-ins are generated in the controller's boot-image
// format (one code section and the entry point), and carry a header the
// simulated boot loader checks.
namespace zqusb {

class StartupImageTable {
 public:
  static constexpr uint32_t kLoadAddress = 0x40003000;

  static std::string nameFor(bool windowsVariant, int kind);
  // The image of that name; empty when there is none.
  static const std::vector<uint8_t>& find(const std::string& name);
};

}  // namespace zqusb
