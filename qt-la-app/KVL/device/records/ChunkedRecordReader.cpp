#include "device/records/ChunkedRecordReader.h"

#include <algorithm>
#include <cstring>

void ChunkedRecordReader::Reset(int recordBytes) {
  recordBytes_ = recordBytes > 0 ? quint64(recordBytes) : 0;
  held_.assign(size_t(recordBytes_), 0);
  heldFill_ = 0;
  Feed(nullptr, 0);
}

const uchar* ChunkedRecordReader::CompleteHeld() {
  const quint64 take = std::min(recordBytes_ - heldFill_, end_ - pos_);
  if (take > 0) std::memcpy(held_.data() + heldFill_, data_ + pos_, size_t(take));
  heldFill_ += take;
  pos_ += take;
  if (heldFill_ < recordBytes_) return nullptr;
  heldFill_ = 0;
  return held_.data();
}

void ChunkedRecordReader::HoldTail() {
  const quint64 left = end_ - pos_;
  if (left == 0) return;
  std::memcpy(held_.data(), data_ + pos_, size_t(left));
  heldFill_ = left;
  pos_ = end_;
}
