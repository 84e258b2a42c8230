#include "px/PxExports.h"

#include "px/cPxCtrl.h"

namespace zqpx {

bool PxInit(cPxCtrl* px) { return px && px->ResetAndSync(); }

bool PxClose(cPxCtrl* px) { return px && px->ResetChannel(); }

int32_t PxRead(cPxCtrl* px, int32_t kind, uint32_t* buffer, int32_t size, uint32_t* serial) {
  return px ? px->ReadPx(kind, reinterpret_cast<uint8_t*>(buffer), size, serial) : -1;
}

int32_t PxWrite(cPxCtrl* px, uint32_t* command, int32_t size, uint32_t* serial) {
  return px ? px->WritePx(reinterpret_cast<const uint8_t*>(command), size, serial) : -1;
}

int32_t PxDequeueEvent(cPxCtrl* px, uint64_t topics, uint64_t payload, uint64_t payloadLength,
                       int32_t timeoutMs) {
  if (!px) return -1;
  return px->DequeuePxEvent(reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(topics)),
                            reinterpret_cast<void*>(static_cast<uintptr_t>(payload)),
                            reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(payloadLength)), timeoutMs);
}

}  // namespace zqpx
