#pragma once

#include <cstdint>

// The SPI NAND parts the decoder knows, as constant data: vendors, their
// devices, the devices' command tables (one per read mode), feature
// registers and timing defaults. The engine knows no opcode of its own;
// every command's shape and every name comes from here.

// Flags of a command row.
enum SpiNandRowFlag : uint32_t {
  kRow = 0x10,     // the address is a page (row) address
  kFeat = 0x100,   // feature access: the address names a feature register
  kCol = 0x200,    // the data phase reads or writes cache bytes
  kMerge = 0x400,  // back-to-back identical accesses merge in the report
  kNext = 0x800,   // the report's page moves on by one page afterwards
  kLoad = 0x1000,  // program load: column addresses without page
  kDtrA = 0x4000,  // address and dummy bits on both clock edges
  kDtrD = 0x8000,  // data bits on both clock edges
  kVar = 0x10000,  // named after the variant that the following bytes match
};

// One field of the column address of the rows that split it.
struct SpiNandSplitField {
  const char* name;
  int bits;
  int shift;
  int kind;  // 0 wrap select, 1 column address
};

struct SpiNandColumnSplit {
  SpiNandSplitField fields[2];
};

struct SpiNandCommand {
  uint8_t opcode;
  int8_t addressBytes;
  int8_t addressWidth;
  const SpiNandColumnSplit* split;
  int16_t preAddressBits;
  int16_t dummyBits;
  int8_t direction;  // 0 in (host to flash), 1 out
  int8_t dataWidth;
  int32_t dataCount;  // -1 open-ended, 0 no data phase
  const char* name;   // null on the empty row that ends a table
  const char* shortName;
  uint32_t flags;

  const char* LabelName() const { return shortName ? shortName : name; }
};

struct SpiNandFeatureField {
  uint32_t mask;
  int shift;
  const char* name;
  bool inverted;  // the target is the read mode in every table
};

struct SpiNandFeatureRegister {
  uint8_t value;
  uint8_t mask;
  const char* name;
  const SpiNandFeatureField* field;  // at most one field in every table
};

struct SpiNandVariant {
  const char* name;
  uint8_t expected[4];
  uint8_t mask[4];
};

struct SpiNandDevice {
  const char* name;  // null ends a vendor's list
  const SpiNandCommand* continuousRead;
  const SpiNandCommand* bufferRead;
  const SpiNandFeatureRegister* registers;  // ends with a null name
  int twoModes;
  int pageSize;
  const SpiNandVariant* variants;  // four entries, or null
  int defaultClqvNs;
  int defaultShslNs;
};

struct SpiNandVendor {
  const char* name;
  const SpiNandDevice* devices;
};

namespace spinand {

constexpr int kVendorCount = 11;
// Vendors the settings dialog offers; the last one is decoded when a stored
// setting selects it.
constexpr int kDialogVendorCount = 10;
constexpr int kVariantCount = 4;

const SpiNandVendor* Vendors();
// Null for a vendor or device index outside the lists.
const SpiNandDevice* Device(int vendor, int device);
int DeviceCount(int vendor);
// The wrap size of a WARP value for a page size.
int WrapSize(int pageSize, int warp);
// The table of a device-less cursor: only the empty and the unknown row.
const SpiNandCommand* EmptyTable();
// Named rows of a table (before its empty row).
int RowCount(const SpiNandCommand* table);

}  // namespace spinand
