#include "pa/capture/PALaneRecordReader.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

void PALaneRecordReader::Init() {
  block_ = nullptr;
  blockSize_ = 0;
  offset_ = 0;
  carry_.clear();
  carryFill_ = 0;
  resynchronise_ = false;
  recordSize_ = 0;
}

bool PALaneRecordReader::SetRecordSize(int payloadBytes) {
  if (payloadBytes < 0 || payloadBytes > kMaxPayloadBytes) return false;
  recordSize_ = payloadBytes + kHeaderBytes;
  carry_.assign(size_t(recordSize_) * 2, 0);
  carryFill_ = 0;
  resynchronise_ = true;
  return true;
}

void PALaneRecordReader::SetData(const uchar* block, quint64 size) {
  block_ = block;
  blockSize_ = block ? size : 0;
  offset_ = 0;
  if (recordSize_ == 0) return;
  const quint64 record = quint64(recordSize_);
  if (resynchronise_) {
    const uchar* end = block_ + blockSize_;
    const uchar* firstSet = std::find_if(block_, end, [](uchar b) { return b != 0; });
    const quint64 zeros = firstSet == end ? 0 : quint64(firstSet - block_);
    offset_ = zeros / record * record;
    resynchronise_ = false;
  }
  // A short block yields no record now; keeping its bytes keeps the
  // records after it in step.
  if (blockSize_ - offset_ < record) {
    Carry(block_ + offset_, blockSize_ - offset_);
    offset_ = blockSize_;
  }
}

bool PALaneRecordReader::ReadRecord(qint32* header, uchar* payload, int payloadLength) {
  const quint64 record = quint64(recordSize_);
  if (record == 0 || blockSize_ - offset_ < record) return false;
  if (carryFill_ >= record) {
    // Whole records that short blocks left behind come first.
    Deliver(carry_.data(), header, payload, payloadLength);
    carryFill_ -= quint32(record);
    std::memmove(carry_.data(), carry_.data() + record, carryFill_);
    return true;
  }
  if (carryFill_ > 0) {
    const quint64 take = record - carryFill_;
    std::memcpy(carry_.data() + carryFill_, block_ + offset_, size_t(take));
    Deliver(carry_.data(), header, payload, payloadLength);
    offset_ += take;
    carryFill_ = 0;
  } else {
    Deliver(block_ + offset_, header, payload, payloadLength);
    offset_ += record;
  }
  if (blockSize_ - offset_ < record) {
    Carry(block_ + offset_, blockSize_ - offset_);
    offset_ = blockSize_;
  }
  return true;
}

void PALaneRecordReader::Free() {
  std::vector<uchar>().swap(carry_);
  carryFill_ = 0;
}

void PALaneRecordReader::Carry(const uchar* bytes, quint64 count) {
  if (count == 0) return;
  if (carryFill_ + count > carry_.size()) carry_.resize(size_t(carryFill_ + count));
  std::memcpy(carry_.data() + carryFill_, bytes, size_t(count));
  carryFill_ += quint32(count);
}

void PALaneRecordReader::Deliver(const uchar* record, qint32* header, uchar* payload,
                                 int payloadLength) const {
  if (header) *header = qFromLittleEndian<qint32>(record);
  const int copy = std::min(payloadLength, recordSize_ - kHeaderBytes);
  if (payload && copy > 0) std::memcpy(payload, record + kHeaderBytes, size_t(copy));
}
