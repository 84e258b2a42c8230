#pragma once

#include <QtGlobal>

#include <vector>

// Hands out the fixed-size records of a lane stream (a 32-bit header and a
// payload each) one at a time, although the transfer cuts the stream into
// blocks of any size and a record may straddle two blocks.
//
// Call SetRecordSize before the first block, then for each block SetData
// and ReadRecord until it returns false. The first block after
// SetRecordSize is resynchronised: leading whole records of zero bytes
// (idle fill before the first record) are dropped.
//
// The bytes a block leaves after its last whole record wait in the carry
// until the next block completes the record. A block shorter than one
// record yields nothing at once (ReadRecord returns false), but its bytes
// join the carry so the stream stays in step; the records they begin or
// complete come out with the next block.
class PALaneRecordReader {
 public:
  static constexpr int kHeaderBytes = 4;
  // Largest payload a record may carry; the size comes from module settings.
  static constexpr int kMaxPayloadBytes = 1 << 20;

  PALaneRecordReader() { Init(); }
  PALaneRecordReader(const PALaneRecordReader&) = delete;
  PALaneRecordReader& operator=(const PALaneRecordReader&) = delete;

  // Forgets the block, the carry and the record size.
  void Init();
  // Record size := payload + 4; empties the carry and asks the next block
  // to resynchronise. False (nothing changed) for a payload outside
  // 0..kMaxPayloadBytes.
  bool SetRecordSize(int payloadBytes);
  // The next block (not copied; it must live until the next SetData).
  void SetData(const uchar* block, quint64 size);
  // The next record: its header word (little-endian in the stream) and up
  // to payloadLength bytes of its payload (never more than the record
  // holds). False when the current block holds no further record.
  bool ReadRecord(qint32* header, uchar* payload, int payloadLength);
  // Frees the carry.
  void Free();

  int RecordSize() const { return recordSize_; }
  // Bytes waiting for the next block.
  quint32 CarriedBytes() const { return carryFill_; }

 private:
  void Carry(const uchar* bytes, quint64 count);
  void Deliver(const uchar* record, qint32* header, uchar* payload, int payloadLength) const;

  const uchar* block_ = nullptr;
  quint64 blockSize_ = 0;
  quint64 offset_ = 0;
  // Holds less than one record after a block was read, and up to the
  // records of the short blocks that followed it before the next long one.
  std::vector<uchar> carry_;
  quint32 carryFill_ = 0;
  bool resynchronise_ = false;
  qint32 recordSize_ = 0;
};
