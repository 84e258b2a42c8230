#pragma once

#include "device/records/CaptureDataSource.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

// Captured bytes served from memory in chunks of a chosen or random size (so
// that records straddle chunk boundaries), for one device or several.
class MemoryCaptureSource : public CaptureDataSource {
 public:
  MemoryCaptureSource() = default;
  MemoryCaptureSource(std::vector<uint8_t> data, size_t chunk) : chunk_(chunk) {
    devices_.push_back(std::move(data));
  }

  void AddDevice(std::vector<uint8_t> data, quint32 triggerIndex = 0xFFFFFFFFu) {
    devices_.push_back(std::move(data));
    triggerIndexes_.push_back(triggerIndex);
  }
  void SetChunk(size_t chunk) { chunk_ = chunk; }
  // Chunks of 1 to maxChunk bytes, drawn at random from seed.
  void SetRandomChunks(unsigned seed, size_t maxChunk) {
    rng_.seed(seed);
    chunk_ = maxChunk;
    random_ = true;
  }

  bool ReadCaptureData(uchar* dest, quint64* count) override { return ReadDeviceCaptureData(0, dest, count); }
  bool ReadDeviceCaptureData(int device, uchar* dest, quint64* count) override {
    if (device < 0 || size_t(device) >= devices_.size()) {
      *count = 0;
      return false;
    }
    positions_.resize(devices_.size(), 0);
    const std::vector<uint8_t>& d = devices_[size_t(device)];
    size_t& pos = positions_[size_t(device)];
    const size_t chunk = random_ ? 1 + size_t(rng_() % chunk_) : chunk_;
    const size_t n = std::min({size_t(*count), chunk, d.size() - pos});
    if (n) std::memcpy(dest, d.data() + pos, n);
    pos += n;
    *count = n;
    ++reads;
    return pos < d.size();
  }
  quint32 DeviceTriggerIndex(int device) override {
    return device >= 0 && size_t(device) < triggerIndexes_.size() ? triggerIndexes_[size_t(device)]
                                                                  : 0xFFFFFFFFu;
  }
  void ComputeChannelActivity() override { ++activityComputed; }
  void ReportCaptureDone() override { ++captureDoneReported; }

  int reads = 0;
  int activityComputed = 0;
  int captureDoneReported = 0;

 private:
  std::vector<std::vector<uint8_t>> devices_;
  std::vector<quint32> triggerIndexes_;
  std::vector<size_t> positions_;
  size_t chunk_ = 1 << 20;
  bool random_ = false;
  std::mt19937 rng_;
};
