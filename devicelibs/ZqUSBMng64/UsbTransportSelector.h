#pragma once

#include <memory>

#include "zqplatform/UsbTransport.h"

namespace simanalyzer {
class SimTransport;
}

// Which USB transport this process uses: the simulated analyzers when the
// environment variable ZQ_SIMULATED_ANALYZERS names a number above 0, else
// libusb for real analyzers. Chosen on first use and kept for the life of the
// process, like the bus itself.
namespace zqusb {

zqplatform::UsbTransport& usbTransport();

// The simulated bus, or null when real devices are used.
simanalyzer::SimTransport* simulatedBus();

// Replaces the transport (tests); null returns to the environment's choice
// at the next use.
void installUsbTransport(std::shared_ptr<zqplatform::UsbTransport> transport);

}  // namespace zqusb
