#include "cTrWave.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Intervals grouped by closeness to the first interval of each group, in
// order of creation.
struct IntervalCluster {
  int64_t first;
  uint32_t count;
  int64_t sum;
};

class IntervalClusters {
 public:
  explicit IntervalClusters(int64_t tolerance) : tolerance_(tolerance) {}

  void Add(int64_t interval) {
    for (IntervalCluster& c : clusters_) {
      if (std::llabs(c.first - interval) <= tolerance_) {
        ++c.count;
        c.sum += interval;
        return;
      }
    }
    clusters_.push_back({interval, 1, interval});
  }

  bool empty() const { return clusters_.empty(); }
  const std::vector<IntervalCluster>& all() const { return clusters_; }

  // The mean of the most frequent cluster, refined by the count-weighted
  // first intervals of the clusters within 30 % of it, rounded half up.
  uint32_t Estimate() const {
    const IntervalCluster* best = &clusters_.front();
    for (const IntervalCluster& c : clusters_)
      if (c.count > best->count) best = &c;
    uint32_t estimate = uint32_t(uint64_t(best->sum) & 0xFFFFFFFFu) / best->count;
    const int64_t low = int64_t(estimate * 0.7);
    const int64_t high = int64_t(estimate * 1.3);
    uint32_t weighted = 0;
    uint32_t n = 0;
    for (const IntervalCluster& c : clusters_) {
      if (c.first > low && c.first < high) {
        weighted += c.count * uint32_t(c.first);
        n += c.count;
      }
    }
    if (n > 0) {
      estimate = weighted / n;
      if ((uint64_t(weighted) * 10 / n) % 10 >= 5) ++estimate;
    }
    return estimate;
  }

 private:
  int64_t tolerance_;
  std::vector<IntervalCluster> clusters_;
};

int64_t toleranceOf(int64_t sampleRate, int64_t divisor) { return divisor > 0 ? sampleRate / divisor : 1; }

}  // namespace

cTrWave::cTrWave() {
  std::memset(mask_, 0, sizeof mask_);
  std::memset(last_, 0, sizeof last_);
  std::memset(fullMask_, 0xFF, sizeof fullMask_);
}

bool cTrWave::SetTimeRange(const _PLUGINCFG* config, int64_t start, int64_t end, uint8_t optionByte,
                           int32_t optionWord) {
  config_ = config;
  const int64_t first = config ? config->firstSample : 0;
  int64_t last = 0;
  if (config) last = config->lastSample != 0 ? config->lastSample : config->rangePoints[kRangeLastSample];
  rangeStart_ = std::max(start, first);
  rangeEnd_ = std::min(end, last);
  position_ = 0;
  optionByte_ = optionByte;
  optionWord_ = optionWord;
  maskActive_ = 0;
  glitchMerge_ = 0;
  std::memset(mask_, 0xFF, sizeof mask_);
  std::memset(fullMask_, 0xFF, sizeof fullMask_);
  return true;
}

void cTrWave::ClearChannels() { std::memset(mask_, 0, sizeof mask_); }

void cTrWave::AddChannel(int channel) {
  if (channel < 0 || channel >= 8 * kSampleBytes) return;
  mask_[channel >> 3] |= uint8_t(1u << (channel & 7));
  maskActive_ = std::memcmp(mask_, fullMask_, sizeof mask_) != 0;
}

void cTrWave::SetGlitchMerge(bool on, int channel) {
  if (SampleRate() > 199999999) {
    glitchMerge_ = on;
    glitchChannel_ = channel;
  }
}

int64_t cTrWave::Lookup(int64_t time, uint8_t* sample) {
  if (!config_ || !config_->lookupSample) {
    std::memset(sample, 0, kSampleBytes);
    return -1;
  }
  return config_->lookupSample(time, sample);
}

bool cTrWave::GetSampleAt(int64_t time, uint8_t* sample) {
  if (!sample || time > rangeEnd_) return false;
  const int64_t t = std::max(time, rangeStart_);
  position_ = currentChange_ = Lookup(t, sample);
  for (int i = 0; i < kSampleBytes; ++i) last_[i] = maskActive_ ? uint8_t(sample[i] & mask_[i]) : sample[i];
  return position_ != -1;
}

bool cTrWave::PeekSampleAt(int64_t time, uint8_t* sample) {
  if (!sample || time > rangeEnd_) return false;
  const int64_t t = std::max(time, rangeStart_);
  Lookup(t, sample);
  if (maskActive_)
    for (int i = 0; i < kSampleBytes; ++i) sample[i] &= mask_[i];
  return t != -1;
}

bool cTrWave::NextTransition(int64_t* time, uint8_t* sample) {
  return NextTransitionGuarded(time, sample, false);
}

namespace {

// A sample as two little-endian words: the walk compares whole words, not
// sixteen bytes one by one (the byte stores also stalled the next load).
struct SampleWords {
  uint64_t w[2];
};

// Two 8-byte accesses rather than one of 16: a host that wrote the sample as
// words then hands them on straight from its stores.
inline SampleWords LoadWords(const uint8_t* p) {
  SampleWords s;
  std::memcpy(&s.w[0], p, 8);
  std::memcpy(&s.w[1], p + 8, 8);
  return s;
}

inline void StoreWords(uint8_t* p, const SampleWords& s) {
  std::memcpy(p, &s.w[0], 8);
  std::memcpy(p + 8, &s.w[1], 8);
}

// Bytes 0..byte of a word.
inline uint64_t LowBytes(int byte) {
  return byte >= 7 ? ~uint64_t(0) : (uint64_t(1) << (8 * (byte + 1))) - 1;
}

}  // namespace

bool cTrWave::NextTransitionGuarded(int64_t* time, uint8_t* sample, bool stallGuard) {
  if (!sample || position_ >= rangeEnd_ || position_ == -1) {
    if (time) *time = position_;
    return false;
  }
  const SampleWords mask = LoadWords(mask_);
  SampleWords last = LoadWords(last_);
  currentChange_ = position_;
  position_ = Lookup(position_, sample);
  int stalls = 0;
  while (position_ != -1) {
    const SampleWords raw = LoadWords(sample);
    const SampleWords masked = {{raw.w[0] & mask.w[0], raw.w[1] & mask.w[1]}};
    const uint64_t diff0 = masked.w[0] ^ last.w[0];
    const uint64_t diff1 = masked.w[1] ^ last.w[1];
    if ((diff0 | diff1) == 0) {
      // No selected channel changed: read on.
      currentChange_ = position_;
      const int64_t asked = position_;
      position_ = Lookup(position_, sample);
      if (stallGuard) {
        if (position_ == -1 || position_ > asked) {
          stalls = 0;
        } else if (++stalls > 1) {
          position_ = asked + 1;
          stalls = 0;
        }
      }
      continue;
    }
    if (!glitchMerge_) {
      // The sample goes back masked up to its first changed byte and as read
      // after it, as a byte-wise compare that stops there leaves it.
      uint64_t out0 = masked.w[0];
      uint64_t out1 = raw.w[1];
      if (diff0 != 0) {
        const uint64_t low = LowBytes(__builtin_ctzll(diff0) / 8);
        out0 = (masked.w[0] & low) | (raw.w[0] & ~low);
      } else {
        const uint64_t low = LowBytes(__builtin_ctzll(diff1) / 8);
        out1 = (masked.w[1] & low) | (raw.w[1] & ~low);
      }
      StoreWords(sample, {{out0, out1}});
      break;
    }
    StoreWords(sample, masked);
    if (position_ - currentChange_ > 1) break;
    uint8_t after[kSampleBytes];
    Lookup(position_, after);
    if (ChannelBit(sample, glitchChannel_) == ChannelBit(after, glitchChannel_)) break;
    // A one-sample pulse of the glitch channel: skip it.
    currentChange_ = position_;
    std::memcpy(last_, sample, kSampleBytes);
    last = masked;
    const int64_t asked = position_;
    position_ = Lookup(position_, sample);
    if (stallGuard) stalls = (position_ != -1 && position_ <= asked) ? 1 : 0;
  }
  const SampleWords ended = LoadWords(sample);
  StoreWords(last_, {{ended.w[0] & mask.w[0], ended.w[1] & mask.w[1]}});
  if (position_ == -1) position_ = rangeEnd_;
  if (time) *time = currentChange_;
  return position_ != -1;
}

int64_t cTrWave::TransitionBudget() const { return std::max<int64_t>(SampleRate() / 8192, 12288); }

uint32_t cTrWave::EstimateBitWidth(int channel) { return EstimateBitWidthTol(channel, SampleRate()); }

uint32_t cTrWave::EstimateBitWidthTol(int channel, int64_t divisor) {
  IntervalClusters clusters(toleranceOf(SampleRate(), divisor));
  int64_t budget = TransitionBudget();
  uint8_t sample[kSampleBytes];
  GetSampleAt(rangeStart_, sample);
  int64_t previousChange = rangeStart_;
  bool previousValue = ChannelBit(sample, channel);
  const int64_t tolerance = toleranceOf(SampleRate(), divisor);
  bool clusterExisted = false;
  int64_t t = 0;
  while (NextTransition(&t, sample)) {
    const bool value = ChannelBit(sample, channel);
    if (value == previousValue) continue;
    if (--budget < 0) break;
    const int64_t interval = t - previousChange;
    if (interval >= tolerance && interval > 2) {
      clusterExisted = !clusters.empty();
      clusters.Add(interval);
    }
    previousChange = t;
    previousValue = value;
  }
  if (!clusterExisted) return 0;
  const uint32_t estimate = clusters.Estimate();
  Rewind();
  return estimate;
}

void cTrWave::EstimateBitWidths2(const int channels[2], double out[2]) {
  IntervalClusters clusters[2] = {IntervalClusters(1), IntervalClusters(1)};
  int64_t budget[2] = {TransitionBudget(), TransitionBudget()};
  bool clusterExisted[2] = {false, false};
  uint8_t sample[kSampleBytes];
  GetSampleAt(rangeStart_, sample);
  int64_t previousChange[2] = {rangeStart_, rangeStart_};
  bool previousValue[2] = {ChannelBit(sample, channels[0]), ChannelBit(sample, channels[1])};
  int64_t t = 0;
  bool more = true;
  while (more && NextTransition(&t, sample)) {
    for (int i = 0; i < 2; ++i) {
      if (--budget[i] < 0) {
        more = false;
        break;
      }
      const bool value = ChannelBit(sample, channels[i]);
      if (value == previousValue[i]) continue;
      const int64_t interval = t - previousChange[i];
      if (interval > 2) {
        clusterExisted[i] = !clusters[i].empty();
        clusters[i].Add(interval);
      }
      previousChange[i] = t;
      previousValue[i] = value;
    }
  }
  if (!clusterExisted[0] && !clusterExisted[1]) return;
  for (int i = 0; i < 2; ++i) out[i] = clusters[i].empty() ? 0.0 : double(clusters[i].Estimate());
  Rewind();
}

uint32_t cTrWave::EstimatePairInterval(int channelA, int channelB) {
  IntervalClusters clusters(0);
  uint8_t sample[kSampleBytes];
  GetSampleAt(rangeStart_, sample);
  int64_t lastCounted = rangeStart_;
  bool lastA = ChannelBit(sample, channelA);
  int64_t t = 0;
  while (NextTransition(&t, sample)) {
    const bool a = ChannelBit(sample, channelA);
    if (a != ChannelBit(sample, channelB) && a != lastA) {
      clusters.Add(t - lastCounted);
      lastCounted = t;
      lastA = a;
    }
  }
  Rewind();
  if (clusters.empty()) return 0;
  const IntervalCluster* best = &clusters.all().front();
  for (const IntervalCluster& c : clusters.all())
    if (c.count > best->count) best = &c;
  return uint32_t(best->first);
}

double cTrWave::EstimateBitPeriod(int channel) { return EstimateBitPeriodTol(channel, SampleRate()); }

double cTrWave::EstimateBitPeriodTol(int channel, int64_t divisor) {
  const double period = BitPeriodEstimator(*this, channel, SampleRate(), divisor);
  if (period != 0) Rewind();
  return period;
}

double BitPeriodEstimator(cTrWave& reader, int channel, int64_t sampleRate, int64_t divisor) {
  const int64_t tolerance = toleranceOf(sampleRate, divisor);
  IntervalClusters clusters(tolerance);
  int64_t budget = std::max<int64_t>(sampleRate / 8192, 12288);
  uint8_t sample[cTrWave::kSampleBytes];
  reader.GetSampleAt(reader.StartTime(), sample);
  int64_t previousChange = reader.StartTime();
  bool previousValue = cTrWave::ChannelBit(sample, channel);
  size_t clustersBeforeLast = 0;
  int64_t t = 0;
  while (reader.NextTransition(&t, sample)) {
    const bool value = cTrWave::ChannelBit(sample, channel);
    if (value != previousValue) {
      if (--budget < 0) break;
      const int64_t interval = t - previousChange;
      if (interval >= tolerance && interval > 0) {
        clustersBeforeLast = clusters.all().size();
        clusters.Add(interval);
      }
      previousChange = t;
    }
    previousValue = value;
  }
  if (clustersBeforeLast == 0) return 0;

  const std::vector<IntervalCluster>& all = clusters.all();
  auto mean = [](const IntervalCluster& c) { return double(c.sum) / c.count; };
  uint64_t total = 0;
  for (size_t i = 1; i < all.size(); ++i) total += all[i].count;
  const IntervalCluster* smallest = nullptr;
  for (const IntervalCluster& c : all) {
    if (mean(c) > 3 && c.count > total * 0.01 && (!smallest || mean(c) < mean(*smallest))) smallest = &c;
  }
  if (!smallest) return mean(all.front());
  const double m = mean(*smallest);
  const uint32_t countM = smallest->count;
  if (m >= 8) {
    // A slightly longer width seen far more often may be the real period,
    // the shorter one being edges pulled early by slow rise times.
    const IntervalCluster* rival = nullptr;
    for (const IntervalCluster& c : all) {
      const double r = mean(c);
      if (c.count > countM && r > m && r <= 1.125 * m && (!rival || c.count > rival->count)) rival = &c;
    }
    if (rival && rival->count >= 2 * countM) {
      const double e = mean(*rival);
      const double g = std::max(0.02 * m, 1.0);
      auto fits = [g](double r, double base) {
        const double k = std::floor(r / base + 0.5);
        return k >= 1 && k <= 8 && std::fabs(r - k * base) <= g;
      };
      uint64_t scoreM = 0;
      uint64_t scoreE = 0;
      for (const IntervalCluster& c : all) {
        if (fits(mean(c), m)) scoreM += c.count;
        if (fits(mean(c), e)) scoreE += c.count;
      }
      if (scoreE > 1.5 * scoreM) return e;
    }
  }
  return m;
}
