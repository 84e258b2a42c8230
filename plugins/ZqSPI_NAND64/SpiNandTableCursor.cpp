#include "SpiNandTableCursor.h"

SpiNandTableCursor::SpiNandTableCursor() { SelectDevice(-1, -1); }

void SpiNandTableCursor::SelectDevice(int vendor, int device) {
  device_ = spinand::Device(vendor, device);
  Rebuild();
}

void SpiNandTableCursor::SetReadMode(int mode) {
  readMode_ = mode ? 1 : 0;
  Rebuild();
}

void SpiNandTableCursor::Rebuild() {
  if (!device_)
    table_ = spinand::EmptyTable();
  else
    table_ = readMode_ ? device_->bufferRead : device_->continuousRead;
  rowCount_ = spinand::RowCount(table_);
  for (uint16_t& entry : index_) entry = uint16_t(rowCount_ + 1);
  for (int i = 0; i < rowCount_; ++i) index_[table_[i].opcode] = uint16_t(i);
}

const SpiNandCommand& SpiNandTableCursor::Row(int index) const {
  if (index < 0 || index > rowCount_) return table_[rowCount_ + 1];
  return table_[index];
}

const SpiNandFeatureRegister* SpiNandTableCursor::FeatureRegister(uint32_t address) const {
  if (!device_ || !device_->registers) return nullptr;
  for (const SpiNandFeatureRegister* r = device_->registers; r->name; ++r) {
    if (uint32_t(r->value & r->mask) == address) return r;
  }
  return nullptr;
}

bool SpiNandTableCursor::ApplyFeatureFields(uint32_t address, uint8_t data) {
  const SpiNandFeatureRegister* r = FeatureRegister(address);
  if (!r || !r->field) return false;
  const SpiNandFeatureField& f = *r->field;
  uint32_t value = (uint32_t(data) >> f.shift) & f.mask;
  if (f.inverted) value = ~value & f.mask;
  SetReadMode(int(value));
  return true;
}
