#pragma once

#include <cstddef>
#include <cstdint>

// The maker's model list, one table per device family: each record names a
// model code, its display name, its features and the firmware ids it may
// run. A table ends at the first record whose model code is 0. The rows are
// in-memory data of the run library, never written to a file or a device.
struct cModelRecord {
  uint32_t modelCode;
  uint32_t reserved;
  const char* name;
  uint32_t featureFlags;
  uint32_t modelNumber;         // the per-model memory figure (information item 8)
  uint32_t ownKindIds[512];     // zero-terminated
  uint32_t additionalIds[512];  // zero-terminated
  uint8_t featureByte;          // bit 0 and bit 1: information items 25, 26, 29
  uint8_t spare[7];
};
static_assert(offsetof(cModelRecord, name) == 8, "name pointer at byte 8");
static_assert(offsetof(cModelRecord, ownKindIds) == 24, "own-kind ids at byte 24");
static_assert(offsetof(cModelRecord, additionalIds) == 2072, "additional ids at byte 2072");
static_assert(offsetof(cModelRecord, featureByte) == 4120, "feature byte at byte 4120");
static_assert(sizeof(cModelRecord) == 4128, "model records are 4128 bytes");

// The family's table, or null for family codes without one (5, 10, 12 and
// codes outside 0 to 12). Families 6, 7 and 8 share one table.
const cModelRecord* GetModelTable(int familyCode);

// The record of modelCode in the family's table, or null.
const cModelRecord* FindModelRecord(int familyCode, uint32_t modelCode);

// Copies the record's name with its terminating zero; false when no record
// of the family has that code.
bool CopyModelName(int familyCode, uint32_t modelCode, char* out);

// Firmware ids of the family's LA entries: the base id of a capture mode and
// the ids its sample-rate variants take (protocol selection adds these
// offsets to the base).
constexpr uint32_t kPlainRateOffsets[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 51, 52, 53, 54, 55};
constexpr uint32_t kGroupedRateOffsets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The protocol-analyzer firmware a model may offer: the protocol id a
// protocol-analyzer page selects, listed as it is among the model's
// own-kind ids (protocol firmware has no sample-rate variants), and the name
// its pack entry carries, which the page shows as the option.
struct cProtocolFirmware {
  uint32_t protocolId;
  const char* name;
};
constexpr cProtocolFirmware kProtocolFirmware[] = {
    {600, "I2C"}, {660, "HID over I2C"}, {710, "PMBus"}, {750, "SMBus"}, {820, "I3C"},
};

// The pack-entry name of a protocol-analyzer firmware id, or null for any
// other id.
const char* ProtocolFirmwareName(uint32_t id);
