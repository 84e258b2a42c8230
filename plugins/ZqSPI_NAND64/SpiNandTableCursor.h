#pragma once

#include <cstdint>

#include "SpiNandTables.h"

// Where a decode, a report or a label conversion stands in the tables: the
// selected device, the read mode in force (0 Continuous Read, 1 Buffer
// Read) and the opcode index of that mode's table. Each user holds its own
// cursor, so labels drawn on the GUI thread never see the read mode that a
// running decode is switching.
class SpiNandTableCursor {
 public:
  SpiNandTableCursor();

  // A vendor or device outside the lists selects no table: every opcode is
  // then the unknown row.
  void SelectDevice(int vendor, int device);
  void SetReadMode(int mode);
  int ReadMode() const { return readMode_; }

  const SpiNandDevice* Device() const { return device_; }
  const SpiNandCommand* Table() const { return table_; }
  int RowCount() const { return rowCount_; }
  int UnknownRow() const { return rowCount_ + 1; }
  int RowOf(uint8_t opcode) const { return index_[opcode]; }
  // Row by index, in the table of the read mode in force; an index past the
  // table gives the unknown row.
  const SpiNandCommand& Row(int index) const;
  bool IsUnknown(int index) const { return index > rowCount_; }

  int PageSize() const { return device_ ? device_->pageSize : 0; }
  int MainAreaSize() const { return PageSize() & 0xFC00; }
  const SpiNandFeatureRegister* FeatureRegister(uint32_t address) const;
  // Feature fields of the register at address take their values from data;
  // the read mode (their only target) follows. True when a field applied.
  bool ApplyFeatureFields(uint32_t address, uint8_t data);

 private:
  void Rebuild();

  const SpiNandDevice* device_ = nullptr;
  const SpiNandCommand* table_ = nullptr;
  int readMode_ = 0;
  int rowCount_ = 0;
  uint16_t index_[256] = {};
};
