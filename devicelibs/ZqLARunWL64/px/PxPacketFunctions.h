#pragma once

#include <cstddef>
#include <cstdint>

namespace zqpx {

// The entry points of the packet-device library that the packet command
// channel calls, as the run library's binding resolves them. The channel is
// ready when the library is loaded and the four command functions are
// bound; reads and events need their own entry.
struct PxPacketFunctions {
  int32_t (*SendPktCmd)(int32_t device, uint32_t commandId, const void* data, size_t size, uint32_t* status,
                        void* response, size_t* responseSize, int32_t timeoutMs) = nullptr;
  bool (*CancelPktResponse)(int32_t device, int32_t serial) = nullptr;
  bool (*IsPktResponsePending)(int32_t device, int32_t serial) = nullptr;
  int32_t (*WaitForPktResponse)(int32_t device, const int32_t* serials, size_t count,
                                int32_t timeoutMs) = nullptr;
  bool (*ReadData)(int32_t device, void* buffer, int32_t* length) = nullptr;
  int32_t (*DequeueEvent)(int32_t device, uint32_t topics[3], void* payload, uint32_t* payloadLength,
                          int32_t timeoutMs) = nullptr;

  bool ready() const { return SendPktCmd && CancelPktResponse && IsPktResponsePending && WaitForPktResponse; }
};

}  // namespace zqpx
