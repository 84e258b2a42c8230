#include "pa/framework/cProtocolFilter.h"

#include <QtEndian>

#include <cstring>

cProtocolFilter::~cProtocolFilter() = default;

int cProtocolFilter::RecordSize() const { return record_ ? qFromLittleEndian<qint32>(record_) : 0; }

void cProtocolFilter::ClearFilter(int size) {
  if (!record_ || size < 8) return;
  std::memset(record_, 0, size_t(size));
  qToLittleEndian<qint32>(size, record_);
}

int cProtocolFilter::IsFilterOn() const { return record_ ? qFromLittleEndian<qint32>(record_ + 4) : 0; }

int cProtocolFilter::GetFilterData(void* dst, int dstLength) const {
  const int size = RecordSize();
  if (!record_ || !dst || size <= 0 || dstLength < size) return 0;
  std::memcpy(dst, record_, size_t(size));
  return size;
}

bool cProtocolFilter::SetFilterData(const void* record) {
  if (!record_ || !record) return false;
  const int size = RecordSize();
  if (size <= 0 || qFromLittleEndian<qint32>(record) != size) return false;
  std::memcpy(record_, record, size_t(size));
  return true;
}
