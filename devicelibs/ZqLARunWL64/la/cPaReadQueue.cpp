#include "la/cPaReadQueue.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <climits>
#include <cstring>

#include "la/LaDevicePort.h"
#include "la/cCaptureBuffer.h"

namespace {

constexpr uint32_t kInfoMarker = 0x96946217;
constexpr uint16_t kResetFlags = 0x20;

uint32_t word(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool cPaReadQueue::OpenReadQueue(int32_t sizeKiB) {
  const size_t size = sizeKiB > 0 ? size_t(sizeKiB) * 1024 : 0;
  readLimit_ = 0;
  if (infoRequested_) normalSize_ = 0;
  infoRequested_ = false;
  if (queue_.size() < size) queue_.resize(size);
  queue_.resize(size);
  if (normal_.empty()) normal_.resize(kNormalCapacity);
  pendingTail_ = 0;
  unchanged_ = 0;
  if (port_.Family() != 11) port_.SetWaitTimeOut(3000);
  {
    QMutexLocker lock(&port_.DeviceLock());
    port_.SendAcknowledge();
  }
  timer_.start();
  latest_.fill(0);
  return true;
}

void cPaReadQueue::CloseReadQueue() {
  std::vector<uint8_t>().swap(queue_);
  std::vector<uint8_t>().swap(normal_);
  normalSize_ = 0;
  timer_.invalidate();
}

void cPaReadQueue::SetReadLimit(const int32_t* bytes) {
  if (!bytes || *bytes <= 0) {
    readLimit_ = 0;
    return;
  }
  // Rounded up to whole KiB in 64 bits: near INT32_MAX the rounding would
  // overflow; such a limit is the largest whole KiB count that fits.
  const int64_t rounded = (int64_t(*bytes) + 1023) / 1024 * 1024;
  readLimit_ = int32_t(std::clamp<int64_t>(rounded, 4096, int64_t(INT32_MAX) / 1024 * 1024));
}

int32_t cPaReadQueue::DropPAFWInfoTail(uint8_t* buffer, int32_t length) {
  if (pendingTail_ <= 0 || length <= 0) return length;
  const int32_t d = std::min(pendingTail_, length);
  qDebug() << "DropPAFWInfoTail: drop" << d << "of" << pendingTail_
           << QStringLiteral("bytes, first dword = 0x%1").arg(length >= 4 ? word(buffer) : 0, 0, 16);
  std::memmove(buffer, buffer + d, size_t(length - d));
  pendingTail_ -= d;
  return length - d;
}

bool cPaReadQueue::KeepPAFWInfoNormalData(const uint8_t* data, int32_t length) {
  if (length <= 0) return true;
  const size_t limit = std::min(normal_.size(), queue_.size());
  if (normalSize_ + size_t(length) <= limit) {
    std::memcpy(normal_.data() + normalSize_, data, size_t(length));
    normalSize_ += size_t(length);
    return true;
  }
  qDebug() << "KeepPAFWInfoNormalData: buffer full, normal size =" << normalSize_ << ", drop" << length;
  return false;
}

void cPaReadQueue::ApplyInfo(const std::array<uint8_t, kBlock>& block) {
  latest_ = block;
  if (word(block.data() + 56) & 0x40000u) buffer_.MarkTrigger(0);
  if (word(block.data() + 48) & 1u) buffer_.SetDeviceComplete();
  buffer_.Update();
}

bool cPaReadQueue::GetFWInfo(bool force) {
  if (port_.Family() == kPacketFamily) {
    // The packet analyzers answer for the block on their command channel;
    // the data channel carries only data.
    std::array<uint8_t, kBlock> block{};
    infoComplete_ = port_.PxFetchInfo(block.data());
    if (infoComplete_) ApplyInfo(block);
    return infoComplete_;
  }
  if (!force && timer_.isValid() && timer_.elapsed() < kInfoIntervalMs) return false;
  infoComplete_ = false;
  normalSize_ = 0;
  infoRequested_ = true;
  timer_.start();
  port_.SendFlags(port_.Ddr(0));
  port_.SendFlags(port_.Ddr(LaDevicePort::kFlagRequest));

  std::array<uint8_t, kBlock> block{};
  uint8_t piece[kBlock];
  bool headerFound = false, anyData = false;
  int32_t collected = 0;
  int emptyAfterHeader = 0, emptyBeforeHeader = 0;
  for (;;) {
    int32_t n = port_.ReadBlock(piece, kBlock);
    if (n <= 0) {
      if (headerFound) {
        if (++emptyAfterHeader == kEmptyTailReads) {
          pendingTail_ = kBlock - collected;
          qDebug() << "GetFWInfo: FW Info tail missing," << pendingTail_
                   << "bytes, drop them when they arrive";
          break;
        }
      } else {
        qDebug() << "S3: No Data";
        // A silent device does not keep the caller for ever.
        if (++emptyBeforeHeader == kEmptyHeaderReads) break;
      }
      continue;
    }
    anyData = true;
    int32_t from = 0;
    if (!headerFound) {
      n = DropPAFWInfoTail(piece, n);
      if (n <= 0) continue;
      int at = -1;
      for (int i = 0; i + 4 <= n; i += 4)
        if (word(piece + i) == kInfoMarker) {
          at = i;
          break;
        }
      if (at < 0) {
        if (!KeepPAFWInfoNormalData(piece, n)) break;
        continue;
      }
      if (!KeepPAFWInfoNormalData(piece, at)) break;
      headerFound = true;
      qDebug() << (at > 0 ? "S1: FW Header-not Zero" : "S2: FW Header-Zero");
      port_.SendAcknowledge();
      from = at;
    }
    const int32_t take = std::min(n - from, kBlock - collected);
    std::memcpy(block.data() + collected, piece + from, size_t(take));
    collected += take;
    if (!KeepPAFWInfoNormalData(piece + from + take, n - from - take)) break;
    if (collected == kBlock) break;
  }
  infoComplete_ = collected == kBlock;
  if (infoComplete_) {
    ApplyInfo(block);
    if (block[44] == block[46] && block[45] == block[47]) ++unchanged_;
  }
  if (unchanged_ >= kUnchangedLimit) {
    for (int i = 0; i < 2; ++i) {
      port_.SendFlags(port_.Ddr(kResetFlags));
      port_.SendAcknowledge();
    }
    unchanged_ = 0;
  }
  return anyData;
}

bool cPaReadQueue::ReadQueueData(uint32_t** out, int32_t* length) {
  int32_t total = 0;
  if (out) *out = nullptr;
  if (length) *length = 0;
  if (queue_.empty()) return false;
  if (port_.Family() == kPacketFamily) return ReadPacketQueue(out, length);
  if (port_.Family() != 0 && readLimit_ == 0) {
    // The request's control words must not interleave with another
    // thread's commands to the same device.
    QMutexLocker lock(&port_.DeviceLock());
    GetFWInfo(false);
  }
  size_t room = queue_.size();
  uint8_t* destination = queue_.data();
  if (normalSize_ > 0) {
    const size_t n = std::min(normalSize_, room);
    std::memcpy(destination, normal_.data(), n);
    qDebug() << "m_iPAFWInfoNormalSize = " << normalSize_;
    total = int32_t(n);
    normalSize_ = 0;
    room -= n;
    destination += n;
  }
  if (readLimit_ > 0 && size_t(readLimit_) < room) room = size_t(readLimit_);
  if (room > 0) {
    int32_t n = port_.ReadBlock(destination, int32_t(room));
    if (n > 0) n = DropPAFWInfoTail(destination, n);
    if (n > 0) total += n;
  }
  if (total != 0) unchanged_ = 0;
  qDebug() << "ReadData = " << total;
  if (length) *length = total;
  if (out && total > 0) *out = reinterpret_cast<uint32_t*>(queue_.data());
  return total > 0;
}

bool cPaReadQueue::ReadPacketQueue(uint32_t** out, int32_t* length) {
  GetFWInfo(false);
  size_t total = std::min(normalSize_, queue_.size());
  std::memcpy(queue_.data(), normal_.data(), total);
  normalSize_ = 0;
  // Gather a little more than 10 KiB per queue read, and give up after a
  // short run of empty reads so that a quiet bus does not keep the caller.
  int misses = 0;
  while (total < queue_.size() && total <= kPacketGatherBytes && misses < kPacketMissLimit) {
    const int32_t room = static_cast<int32_t>(std::min<size_t>(queue_.size() - total, INT32_MAX));
    const int32_t n = port_.PxReadData(queue_.data() + total, room);
    if (n > 0) {
      total += static_cast<size_t>(n);
      misses = 0;
    } else {
      ++misses;
      QThread::msleep(kPacketMissSleepMs);
    }
  }
  if (total != 0) unchanged_ = 0;
  if (length) *length = static_cast<int32_t>(total);
  if (out && total > 0) *out = reinterpret_cast<uint32_t*>(queue_.data());
  return total > 0;
}
