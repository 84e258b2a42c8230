#pragma once

#include <cstddef>
#include <cstdint>

namespace simanalyzer {

class SimDevice;

// What an analyzer does with the bytes written to its data pipe. The
// non-packet instruments take command blocks (SimInstrumentBulk); the packet
// analyzers speak their packet protocol. A handler answers by queueing bytes
// with SimDevice::queueIn. It is called without the device's lock held, from
// the thread that writes.
class SimBulkHandler {
 public:
  virtual ~SimBulkHandler() = default;
  virtual void onBulkOut(SimDevice& device, const uint8_t* data, size_t size) = 0;
  // The host reads while nothing is queued: a streaming device queues what
  // it has made since (called without the device's lock held).
  virtual void onBulkInEmpty(SimDevice& device, size_t wanted) {
    (void)device;
    (void)wanted;
  }
};

}  // namespace simanalyzer
