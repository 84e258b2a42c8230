#include "device/stack/MultiDevHwCtrlThread.h"

#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"
#include "zqplatform/Sleep.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kFwInfoMarker = 0x96946217;
constexpr int kFwInfoBytes = 1024;

uint32_t WordAt(const uint8_t* block, int word) {
  const uint8_t* p = block + 4 * word;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutBigEndian(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

}  // namespace

MultiDevHwCtrlThread::MultiDevHwCtrlThread(QObject* parent) : QThread(parent) {}

MultiDevHwCtrlThread::~MultiDevHwCtrlThread() {
  Abort();
  wait();
}

void MultiDevHwCtrlThread::AddDevice(int deviceIndex, int listPosition) {
  deviceIndexes_.append(deviceIndex);
  listPositions_.append(listPosition);
  records_.append(StackDetectRecord());
}

bool MultiDevHwCtrlThread::TryReadRecord(int i, StackDetectRecord* out) {
  if (!mutex.tryLock(100)) return false;
  *out = i >= 0 && i < records_.size() ? records_[i] : StackDetectRecord();
  mutex.unlock();
  return true;
}

void MultiDevHwCtrlThread::SetPaused(bool paused) { paused_ = paused; }

void MultiDevHwCtrlThread::Abort() {
  QMutexLocker lock(&waitMutex_);
  abort_ = true;
  wake_.wakeAll();
}

void MultiDevHwCtrlThread::FillSignatureBlock(uint8_t* block, uint32_t signature) {
  std::memset(block, 0, 60);
  block[48] = 10;
  PutBigEndian(block + 52, signature);
  PutBigEndian(block + 56, signature);
}

bool MultiDevHwCtrlThread::Wait(int ms) {
  const double scaled = std::max(1.0, std::ceil(double(ms) * zqplatform::sleepScale()));
  QMutexLocker lock(&waitMutex_);
  if (!abort_) wake_.wait(&waitMutex_, ulong(scaled));
  return !abort_;
}

void MultiDevHwCtrlThread::SendSignature(int slot, int j) {
  uint8_t block[60];
  // Named by the analyzer's place in the whole list, as the check expects.
  FillSignatureBlock(block, kSignatureBase + uint32_t(listPositions_[j]));
  DeviceApi::paSendCmd(slot, 1, block, 60);
}

void MultiDevHwCtrlThread::run() {
  {
    QMutexLocker lock(&mutex);
    slots_.clear();
    for (int j = 0; j < deviceIndexes_.size() && !abort_; ++j) {
      uint32_t slot = kNoDeviceSlot;
      if (!ConnectDeviceSlot(&slot, deviceIndexes_[j], kDemoModel, DeviceFamily)) slot = kNoDeviceSlot;
      slots_.append(slot);
      if (slot == kNoDeviceSlot) continue;
      SelectDeviceProtocol(int(slot), kDetectionProtocol);
      SendSignature(int(slot), j);
      lock.unlock();
      Wait(300);
      lock.relock();
      DeviceApi::laRun(int(slot));
    }
  }
  Wait(100);
  const int pollLimit = 3 * deviceIndexes_.size();
  int polls = 0;
  bool resend = false;
  uint8_t info[kFwInfoBytes];
  while (!abort_) {
    {
      QMutexLocker lock(&mutex);
      if (resend) {
        for (int m = 0; m < slots_.size(); ++m) {
          if (slots_[m] == kNoDeviceSlot) continue;
          DeviceApi::laStop(int(slots_[m]));
          SendSignature(int(slots_[m]), m);
          DeviceApi::laRun(int(slots_[m]));
        }
        resend = false;
      }
      for (int l = 0; l < slots_.size() && !abort_ && !paused_; ++l) {
        if (slots_[l] == kNoDeviceSlot) continue;
        StackDetectRecord record;
        if (ReadDeviceFwInfo(int(slots_[l]), info) && WordAt(info, 0) == kFwInfoMarker) {
          const uint32_t flags = WordAt(info, 24);
          record.valid = 1;
          record.clockSource = (flags & 8) && !(flags & 2) ? int32_t(WordAt(info, 25)) : 0;
          record.triggerSource = (flags & 4) && !(flags & 1) ? int32_t(WordAt(info, 26)) : 0;
          if (++polls > pollLimit) {
            resend = true;
            polls = 0;
          } else if (flags & 3) {
            resend = true;
          }
        }
        records_[l] = record;
      }
    }
    if (abort_) break;
    Wait(paused_ ? 3200 : 1600);
  }
  {
    QMutexLocker lock(&mutex);
    for (uint32_t slot : slots_) {
      if (slot == kNoDeviceSlot) continue;
      SelectDeviceProtocol(int(slot), kIdleProtocol);
      DisconnectDeviceSlot(int(slot), false);
    }
    slots_.clear();
  }
  finished_ = true;
}
