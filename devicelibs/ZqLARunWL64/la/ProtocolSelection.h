#pragma once

#include <cstdint>

// The firmware id that a protocol selection finally asks for: the protocol
// id adjusted for the sample rate (each rate has its own firmware variant),
// the rate option of the 2 GHz class, the storage flag and the root's
// storage mode. Grouped ids (bits above 15 set) keep their group and move
// their 16-bit local id; plain ids move by the second rate table.
struct ProtocolSelection {
  uint32_t firmwareId = 0;
  bool maskHalfChanged = false;  // the rate sets the controller's mask-half flag...
  bool maskHalf = false;         // ...to this value
};

struct ProtocolSelectionInput {
  uint32_t protocolId = 0;
  uint64_t sampleRateHz = 0;
  bool option = false;
  bool storage = false;
  bool packetFamily = false;  // family 11
  bool storageMode = false;   // the root's flag set by pxEnableSSD
};

ProtocolSelection SelectProtocolForRate(const ProtocolSelectionInput& in);

// Bit 7 of every id above 100 while the root's storage mode is set.
uint32_t ApplyStorageMode(uint32_t id, bool storageMode);
