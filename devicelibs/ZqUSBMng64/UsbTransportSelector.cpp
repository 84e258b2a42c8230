#include "UsbTransportSelector.h"

#include <mutex>

#include "LibusbTransport.h"
#include "SimConfig.h"
#include "SimTransport.h"

namespace zqusb {
namespace {

std::mutex selectorMutex;
std::shared_ptr<zqplatform::UsbTransport> active;

std::shared_ptr<zqplatform::UsbTransport> current() {
  std::lock_guard<std::mutex> lock(selectorMutex);
  if (!active) {
    if (simanalyzer::SimConfig::requestedCount() > 0)
      active = std::make_shared<simanalyzer::SimTransport>(simanalyzer::SimConfig::fromEnvironment());
    else
      active = std::make_shared<LibusbTransport>();
  }
  return active;
}

}  // namespace

zqplatform::UsbTransport& usbTransport() { return *current(); }

simanalyzer::SimTransport* simulatedBus() {
  return dynamic_cast<simanalyzer::SimTransport*>(current().get());
}

void installUsbTransport(std::shared_ptr<zqplatform::UsbTransport> transport) {
  std::lock_guard<std::mutex> lock(selectorMutex);
  active = std::move(transport);
}

}  // namespace zqusb
