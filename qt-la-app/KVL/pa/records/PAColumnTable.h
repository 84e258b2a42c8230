#pragma once

#include "pa/records/PAColumnDescriptor.h"

#include <vector>

// The columns of one report view: what each cell of a row means and how it
// is shown and searched. A protocol context owns one per view; the page's
// column registry keeps copies per report list.
class PAColumnTable {
 public:
  PAColumnTable() = default;
  // Copies the descriptors of a static list up to its end record
  // (valueFormat 0); a null list gives an empty table.
  explicit PAColumnTable(const PAColumnDescriptor* list) { Build(list); }

  void Build(const PAColumnDescriptor* list);
  void Copy(const PAColumnTable& other) { descriptors_ = other.descriptors_; }
  void Free() { descriptors_.clear(); }

  // Same count and every descriptor equal byte for byte, whole titles included.
  bool Equals(const PAColumnTable& other) const;

  // Columns, the time-stamp column included.
  int count() const { return int(descriptors_.size()); }
  // Cell i belongs to column i + 1; 0 for a cell without a column.
  quint32 MatchKindOfCell(int cell) const;
  quint32 ValueFormatOfCell(int cell) const;
  // A copy of descriptor column (all zero outside the table).
  PAColumnDescriptor Descriptor(int column) const;
  // The title of column, NUL-terminated in a 32-byte buffer; false (empty
  // text) outside the table.
  bool Title(int column, char* out) const;

 private:
  std::vector<PAColumnDescriptor> descriptors_;
};
