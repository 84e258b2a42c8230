#pragma once

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

// The ring of device blocks between the live reader and the live converter:
// a fixed number of preallocated blocks, each with the byte count the
// reader stored in it. One producer fills the write block and pushes it;
// one consumer reads the read block and pops it. Only the indexes are
// shared, under the ring's mutex; a block belongs to one side at a time.
// At most block count - 2 blocks wait, so a full ring never looks empty.
class LiveBlockRing {
 public:
  LiveBlockRing(int blockCount, int blockBytes);
  LiveBlockRing(const LiveBlockRing&) = delete;
  LiveBlockRing& operator=(const LiveBlockRing&) = delete;

  uchar* GetWriteBuffer();
  // Stores bytes as the write block's size and advances; false (nothing
  // advanced) while the ring is full.
  bool Push(int bytes);
  bool HasNewItem() const;
  uchar* GetReadBuffer();
  int GetReadSize() const;
  void Pop();

  int BlockCount() const { return blockCount_; }
  int BlockBytes() const { return blockBytes_; }
  // Blocks pushed and not yet popped.
  int Waiting() const;

 private:
  int blockCount_;
  int blockBytes_;
  std::vector<std::unique_ptr<uchar[]>> blocks_;
  std::vector<int> sizes_;
  int write_ = 0;
  int read_ = 0;
  mutable std::mutex mutex_;
};
