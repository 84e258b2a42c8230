#pragma once

#include <QtGlobal>

#include <vector>

// Cuts device data that arrives in chunks of any size into whole records of
// a fixed byte length, joining a record split across chunks. Every reader of
// captured records (time-stamp units, compact state records, sample words,
// protocol-analyzer records, fixed 32-byte records) walks its data through
// one of these, so the joining is written once.
//
// Push form: Feed a chunk, then take records with Next until it returns
// null; the bytes of a record the chunk ends in are held for the next
// chunk. Pull form: NextFrom asks a chunk source for more whenever the
// current chunk is used up. A record handed out stays readable until the
// next call.
class ChunkedRecordReader {
 public:
  explicit ChunkedRecordReader(int recordBytes = 0) { Reset(recordBytes); }

  // A new record length (0: hands out nothing); forgets held bytes and the
  // current chunk.
  void Reset(int recordBytes);
  int RecordBytes() const { return int(recordBytes_); }

  // The next chunk; the previous chunk's unread records are dropped, its
  // held tail is kept.
  void Feed(const uchar* data, quint64 size) {
    data_ = data;
    end_ = data ? size : 0;
    pos_ = 0;
  }

  // The next whole record, or null when the chunk holds no more.
  const uchar* Next() {
    if (recordBytes_ == 0) return nullptr;
    if (heldFill_ > 0) return CompleteHeld();
    if (end_ - pos_ >= recordBytes_) {
      const uchar* record = data_ + pos_;
      pos_ += recordBytes_;
      return record;
    }
    HoldTail();
    return nullptr;
  }

  // Pull form: source(const uchar** data, quint64* size) gives the next
  // chunk and returns false when there is none.
  template <typename Source>
  const uchar* NextFrom(Source&& source) {
    for (;;) {
      if (const uchar* record = Next()) return record;
      const uchar* data = nullptr;
      quint64 size = 0;
      if (!source(&data, &size)) return nullptr;
      Feed(data, size);
    }
  }

  // Feeds a chunk and hands each whole record to onRecord(const uchar*),
  // which returns false to stop; false when it stopped.
  template <typename F>
  bool Walk(const uchar* data, quint64 size, F&& onRecord) {
    Feed(data, size);
    while (const uchar* record = Next()) {
      if (!onRecord(record)) return false;
    }
    return true;
  }

  // The start of a record that no chunk has completed yet (the end of the
  // data may leave one).
  quint64 HeldBytes() const { return heldFill_; }
  const uchar* Held() const { return held_.data(); }
  void DropHeld() { heldFill_ = 0; }

 private:
  const uchar* CompleteHeld();
  void HoldTail();

  quint64 recordBytes_ = 0;
  const uchar* data_ = nullptr;
  quint64 end_ = 0;
  quint64 pos_ = 0;
  std::vector<uchar> held_;
  quint64 heldFill_ = 0;
};
