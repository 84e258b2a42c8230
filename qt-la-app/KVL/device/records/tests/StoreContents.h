#pragma once

#include "device/wfm/WfmDataStore.h"

#include <QtGlobal>

#include <cstdint>
#include <ostream>
#include <vector>

// A store's records as (time, bytes) pairs, for comparing with expectations.
struct StoreRecord {
  quint64 time = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const StoreRecord& o) const { return time == o.time && bytes == o.bytes; }
};

inline std::ostream& operator<<(std::ostream& os, const StoreRecord& r) {
  os << "{" << r.time << ":";
  for (size_t k = r.bytes.size(); k-- > 0;) {
    static const char* hex = "0123456789ABCDEF";
    os << hex[r.bytes[k] >> 4] << hex[r.bytes[k] & 15];
  }
  return os << "}";
}

inline std::vector<StoreRecord> StoreContents(const WfmDataStore& store) {
  std::vector<StoreRecord> out;
  for (qint64 i = 0; i < store.Count(); ++i) {
    StoreRecord r;
    r.time = store.TimeStampAt(i);
    r.bytes.resize(store.recordBytes);
    store.ReadSample(i, r.bytes.data());
    out.push_back(r);
  }
  return out;
}

// A record of `width` bytes holding value (little-endian).
inline StoreRecord Rec(quint64 time, uint64_t value, int width, uint64_t high = 0) {
  StoreRecord r;
  r.time = time;
  r.bytes.resize(size_t(width));
  for (int k = 0; k < width; ++k)
    r.bytes[size_t(k)] = uint8_t(k < 8 ? value >> (8 * k) : high >> (8 * (k - 8)));
  return r;
}
