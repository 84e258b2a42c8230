#include "pa/records/PAColumnTable.h"

#include <cstring>

void PAColumnTable::Build(const PAColumnDescriptor* list) {
  descriptors_.clear();
  if (!list) return;
  for (const PAColumnDescriptor* d = list; d->valueFormat != 0; ++d) descriptors_.push_back(*d);
}

bool PAColumnTable::Equals(const PAColumnTable& other) const {
  return descriptors_.size() == other.descriptors_.size() &&
         (descriptors_.empty() || std::memcmp(descriptors_.data(), other.descriptors_.data(),
                                              descriptors_.size() * sizeof(PAColumnDescriptor)) == 0);
}

PAColumnDescriptor PAColumnTable::Descriptor(int column) const {
  PAColumnDescriptor d;
  std::memset(&d, 0, sizeof d);
  if (column >= 0 && column < count()) d = descriptors_[size_t(column)];
  return d;
}

quint32 PAColumnTable::MatchKindOfCell(int cell) const { return Descriptor(cell + 1).matchKind; }

quint32 PAColumnTable::ValueFormatOfCell(int cell) const { return Descriptor(cell + 1).valueFormat; }

bool PAColumnTable::Title(int column, char* out) const {
  if (!out) return false;
  out[0] = '\0';
  if (column < 0 || column >= count()) return false;
  const PAColumnDescriptor& d = descriptors_[size_t(column)];
  const size_t n = strnlen(d.title, sizeof d.title - 1);
  std::memcpy(out, d.title, n);
  out[n] = '\0';
  return true;
}
