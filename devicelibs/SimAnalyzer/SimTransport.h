#pragma once

#include <memory>
#include <vector>

#include "SimConfig.h"
#include "SimDevice.h"
#include "zqplatform/UsbTransport.h"

// The USB transport of the simulated analyzers: a bus with the analyzers of
// a SimConfig on it. Each process builds its own; the analyzers' paths
// ("sim:0", "sim:1", ...) and identities are the same in every process, so
// the shared device table sees one set of devices.
namespace simanalyzer {

class SimTransport : public zqplatform::UsbTransport {
 public:
  explicit SimTransport(const SimConfig& config);

  const char* name() const override { return "simulated"; }
  int enumerate(std::vector<zqplatform::UsbDeviceDescription>* devices) override;
  std::unique_ptr<zqplatform::UsbDeviceHandle> open(const std::string& path, int* status) override;

  size_t deviceCount() const { return devices_.size(); }
  SimDevice& device(size_t i) { return *devices_.at(i); }

 private:
  std::vector<std::shared_ptr<SimDevice>> devices_;
};

}  // namespace simanalyzer
