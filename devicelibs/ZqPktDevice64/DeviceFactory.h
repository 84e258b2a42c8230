#pragma once

#include <cstdint>
#include <memory>

#include "ZqDevice.h"

namespace zqpkt {

// The device object for a connected USB index: the packet protocol for
// model 600, the pass-through to the USB manager for every other model.
std::unique_ptr<ZqDevice> createDevice(int32_t modelId, int32_t usbIndex);

}  // namespace zqpkt
