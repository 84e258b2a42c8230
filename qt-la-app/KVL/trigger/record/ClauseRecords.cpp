#include "trigger/record/ClauseRecords.h"

#include <cstring>

#include "trigger/record/LeBytes.h"

namespace {

// A zero-terminated text field: the bytes up to the first zero, never past
// the field.
QByteArray ReadText(const uint8_t* in, int size) {
  int n = 0;
  while (n < size && in[n] != 0) ++n;
  return QByteArray(reinterpret_cast<const char*>(in), n);
}

void WriteText(uint8_t* out, int size, const QByteArray& text) {
  std::memset(out, 0, size_t(size));
  std::memcpy(out, text.constData(), size_t(qMin(text.size(), size - 1)));
}

double GetDouble(const uint8_t* p) {
  const uint64_t bits = LeBytes::Get64(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void PutDouble(uint8_t* p, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  LeBytes::Put64(p, bits);
}

}  // namespace

void ClauseResourceBlock::ToBytes(uint8_t* out) const {
  std::memset(out, 0, ClauseLayout::kResourceBlockSize);
  for (int k = 0; k < ClauseLayout::kResourceCount; ++k) LeBytes::Put64(out + 8 * k, values[k]);
  out[32] = flags;
}

ClauseResourceBlock ClauseResourceBlock::FromBytes(const uint8_t* in) {
  ClauseResourceBlock b;
  for (int k = 0; k < ClauseLayout::kResourceCount; ++k) b.values[k] = LeBytes::Get64(in + 8 * k);
  b.flags = in[32];
  return b;
}

void ClauseStateRecord::ToBytes(uint8_t* out) const {
  LeBytes::Put32(out, uint32_t(branchCount));
  LeBytes::Put32(out + 4, uint32_t(stateNumber));
  WriteText(out + 8, ClauseLayout::kDescriptionSize, description);
}

ClauseStateRecord ClauseStateRecord::FromBytes(const uint8_t* in) {
  ClauseStateRecord r;
  r.branchCount = int32_t(LeBytes::Get32(in));
  r.stateNumber = int32_t(LeBytes::Get32(in + 4));
  r.description = ReadText(in + 8, ClauseLayout::kDescriptionSize);
  return r;
}

void ClauseBranchRecord::ToBytes(uint8_t* out) const {
  std::memset(out, 0, ClauseLayout::kBranchSize);
  LeBytes::Put32(out, uint32_t(conditionCount));
  LeBytes::Put32(out + 4, uint32_t(kind));
  LeBytes::Put64(out + 8, uint64_t(actions));
  LeBytes::Put32(out + 16, uint32_t(next));
  PutDouble(out + 24, occurrence);
  out[32] = occurrenceFlags;
}

ClauseBranchRecord ClauseBranchRecord::FromBytes(const uint8_t* in) {
  ClauseBranchRecord r;
  r.conditionCount = int32_t(LeBytes::Get32(in));
  r.kind = int32_t(LeBytes::Get32(in + 4));
  r.actions = int64_t(LeBytes::Get64(in + 8));
  r.next = int32_t(LeBytes::Get32(in + 16));
  r.occurrence = GetDouble(in + 24);
  r.occurrenceFlags = in[32];
  return r;
}

void ClauseConditionRecord::ToBytes(uint8_t* out) const {
  std::memset(out, 0, ClauseLayout::kConditionSize);
  WriteText(out, ClauseLayout::kSourceNameSize, sourceName);
  LeBytes::Put32(out + 32, uint32_t(sourceId));
  LeBytes::Put32(out + 36, uint32_t(compare));
  LeBytes::Put32(out + 40, uint32_t(joiner));
  LeBytes::Put64(out + 48, uint64_t(value));
  LeBytes::Put64(out + 56, uint64_t(mask));
}

ClauseConditionRecord ClauseConditionRecord::FromBytes(const uint8_t* in) {
  ClauseConditionRecord r;
  r.sourceName = ReadText(in, ClauseLayout::kSourceNameSize);
  r.sourceId = int32_t(LeBytes::Get32(in + 32));
  r.compare = int32_t(LeBytes::Get32(in + 36));
  r.joiner = int32_t(LeBytes::Get32(in + 40));
  r.value = int64_t(LeBytes::Get64(in + 48));
  r.mask = int64_t(LeBytes::Get64(in + 56));
  return r;
}
