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
  // The host reads while nothing waits in the output FIFO: a handler that
  // streams queues its next piece here, so the FIFO never runs far ahead of
  // the host and a request answered now is read next.
  virtual void onBulkInIdle(SimDevice& /*device*/) {}
  // The load request on the control pipe (vendor request 204, or 205
  // outside LA mode): 5A 0F 12 06 and this code.
  virtual void onLoadRequest(SimDevice& /*device*/, uint8_t /*code*/) {}
};

}  // namespace simanalyzer
