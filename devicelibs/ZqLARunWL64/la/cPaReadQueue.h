#pragma once

#include <QElapsedTimer>
#include <array>
#include <cstdint>
#include <vector>

class LaDevicePort;
class cCaptureBuffer;

// The read queue of a protocol-analyzer capture. The device interleaves
// protocol data (normal data) with a 1024-byte information block that it
// sends on request; the queue asks for the block every two seconds,
// separates it from the data around it, keeps that data for the next
// queue read, and drops the tail of a block that arrived incomplete when
// the tail turns up later.
class cPaReadQueue {
 public:
  static constexpr int32_t kBlock = 1024;
  static constexpr size_t kNormalCapacity = 0x400000;
  static constexpr int kEmptyTailReads = 10;
  static constexpr int kUnchangedLimit = 10;
  static constexpr int kEmptyHeaderReads = 10;
  static constexpr int64_t kInfoIntervalMs = 2000;

  cPaReadQueue(LaDevicePort& port, cCaptureBuffer& buffer, std::array<uint8_t, kBlock>& latest)
      : port_(port), buffer_(buffer), latest_(latest) {}

  bool OpenReadQueue(int32_t sizeKiB);
  bool ReadQueueData(uint32_t** out, int32_t* length);
  void CloseReadQueue();
  bool GetFWInfo(bool force);
  int32_t DropPAFWInfoTail(uint8_t* buffer, int32_t length);
  bool KeepPAFWInfoNormalData(const uint8_t* data, int32_t length);
  // Read limit (paSetInfo item 4115): 0 none, else whole KiB, at least 4 KiB.
  void SetReadLimit(const int32_t* bytes);
  bool InfoComplete() const { return infoComplete_; }
  int32_t PendingTail() const { return pendingTail_; }

 private:
  LaDevicePort& port_;
  cCaptureBuffer& buffer_;
  std::array<uint8_t, kBlock>& latest_;
  std::vector<uint8_t> queue_, normal_;
  size_t normalSize_ = 0;
  int32_t readLimit_ = 0;
  bool infoRequested_ = false;
  bool infoComplete_ = false;
  int32_t pendingTail_ = 0;
  int unchanged_ = 0;
  QElapsedTimer timer_;
};
