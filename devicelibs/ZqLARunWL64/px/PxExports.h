#pragma once

#include <cstdint>

namespace zqpx {

class cPxCtrl;

// What the family-11 packet exports do once the device controller has found
// the device's cPxCtrl (null: the export's failure value). The device
// controller checks the family and, for reads, writes and events, that the
// device is connected.
bool PxInit(cPxCtrl* px);
bool PxClose(cPxCtrl* px);
int32_t PxRead(cPxCtrl* px, int32_t kind, uint32_t* buffer, int32_t size, uint32_t* serial);
int32_t PxWrite(cPxCtrl* px, uint32_t* command, int32_t size, uint32_t* serial);
// The three 64-bit values carry the topics array, the payload buffer and the
// payload length, as the export passes them.
int32_t PxDequeueEvent(cPxCtrl* px, uint64_t topics, uint64_t payload, uint64_t payloadLength,
                       int32_t timeoutMs);

}  // namespace zqpx
