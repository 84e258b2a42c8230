#include "LiveStreamGenerator.h"

#include "zqplatform/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace simanalyzer {

namespace {

int NarrowBits(int channels) {
  for (int bits : {4, 8, 16, 32})
    if (channels <= bits) return bits;
  return 32;
}

}  // namespace

LiveStreamGenerator::LiveStreamGenerator(const LiveStreamSettings& settings)
    : settings_(settings), start_(std::chrono::steady_clock::now()) {
  if (settings_.sampleRateHz == 0) settings_.sampleRateHz = 1;
  if (settings_.bufferBytes < 65536) settings_.bufferBytes = 65536;
  writer_ = std::make_unique<sim::CaptureRecordWriter>(encoded_);
  if (settings_.timeStamps) {
    sim::TimeStampFormat format;
    format.slices = sim::SlicesPerRecord(settings_.sampleRateHz);
    format.sampleBits = std::max(1, std::min(128, settings_.channels));
    format.lengthCode = settings_.lengthCode;
    if (!writer_->BeginTimeStamps(format)) {
      format.lengthCode = sim::kLengthCodeDefault;
      writer_->BeginTimeStamps(format);
    }
    slicesPerRecord_ = writer_->Format().slices;
    slices_.assign(size_t(slicesPerRecord_), sim::SampleWord{});
  }
}

uint64_t LiveStreamGenerator::SampleValue(uint64_t index, int channels) {
  const uint64_t v = index >> 4;
  return channels >= 64 ? v : v & ((1ull << channels) - 1);
}

double LiveStreamGenerator::ElapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

uint64_t LiveStreamGenerator::SamplesDue() const {
  if (settings_.unpaced) return ~0ull;
  return uint64_t(ElapsedSeconds() * double(settings_.sampleRateHz));
}

void LiveStreamGenerator::Encode(uint64_t samples) {
  const int channels = settings_.channels;
  if (settings_.timeStamps) {
    const sim::TimeStampFormat& f = writer_->Format();
    const uint64_t ticks = (samples + uint64_t(slicesPerRecord_) - 1) / uint64_t(slicesPerRecord_);
    for (uint64_t t = 0; t < ticks; ++t) {
      bool changed = !anyRecord_;
      for (int j = 0; j < slicesPerRecord_; ++j) {
        sim::SampleWord w;
        w.lo = SampleValue(samplesMade_ + uint64_t(j), channels);
        if (w != lastSample_) changed = true;
        slices_[size_t(j)] = w;
        lastSample_ = w;
      }
      samplesMade_ += uint64_t(slicesPerRecord_);
      const uint64_t tick = samplesMade_ / uint64_t(slicesPerRecord_);
      // A quiet stretch longer than one delta holds: records at the longest delta.
      while (tick - lastRecordTick_ > f.DeltaMask()) {
        std::vector<sim::SampleWord> same(size_t(slicesPerRecord_), slices_.back());
        writer_->AppendTimeStampRecord(f.DeltaMask(), same.data());
        lastRecordTick_ += f.DeltaMask();
      }
      if (changed) {
        writer_->AppendTimeStampRecord(uint32_t(tick - lastRecordTick_), slices_.data());
        lastRecordTick_ = tick;
        anyRecord_ = true;
      }
    }
    return;
  }
  if (channels == 128 || channels == 64) {
    for (uint64_t i = 0; i < samples; ++i, ++samplesMade_) {
      const uint64_t v = SampleValue(samplesMade_, channels);
      if (channels == 64) {
        writer_->AppendSample64(v);
      } else {
        sim::SampleWord w;
        w.lo = v;
        writer_->AppendSample128(w);
      }
    }
    return;
  }
  // Whole 32-bit words of narrow samples.
  const int bits = NarrowBits(channels);
  const uint64_t perWord = uint64_t(32 / bits);
  samples = (samples + perWord - 1) / perWord * perWord;
  std::vector<uint32_t> values(static_cast<size_t>(samples));
  for (uint64_t i = 0; i < samples; ++i)
    values[size_t(i)] = uint32_t(SampleValue(samplesMade_ + i, std::min(bits, channels)));
  writer_->AppendNarrowSamples(bits, values.data(), values.size());
  samplesMade_ += samples;
}

uint32_t LiveStreamGenerator::FillUnits() const {
  double fill = 0;
  if (settings_.fillsUp) {
    fill = ElapsedSeconds() / 5.0;
  } else if (!settings_.unpaced) {
    const double bytesPerSample = settings_.channels >= 8 ? settings_.channels / 8.0 : 0.5;
    const double due = double(SamplesDue());
    const double lag = (due - double(samplesMade_)) * bytesPerSample + double(encoded_.size() - encodedRead_);
    fill = lag / double(settings_.bufferBytes);
  }
  return uint32_t(std::min(65535.0, std::max(0.0, fill * 65536.0)));
}

std::vector<uint8_t> LiveStreamGenerator::InfoRecord(bool end) const {
  std::vector<uint8_t> r(kInfoBytes, 0);
  for (int w = 0; w < 8; ++w) zqplatform::put32(&r[size_t(4 * w)], kMarkerWord);
  // Word 10: 64-byte units sent; word 11: the device buffer's write
  // position (low half) and read position (high half) in 1/65536ths of it.
  zqplatform::put32(&r[40], uint32_t(bytesSent_ / 64));
  const uint32_t read = uint32_t(bytesSent_ / (settings_.bufferBytes / 65536)) & 0xFFFF;
  const uint32_t write = (read + FillUnits()) & 0xFFFF;
  zqplatform::put32(&r[44], write | read << 16);
  zqplatform::put32(&r[48], end ? 1 : 0);
  zqplatform::put32(&r[88], (1u << 5) | (1u << 9));
  return r;
}

void LiveStreamGenerator::Produce(std::vector<uint8_t>& out, size_t wanted) {
  if (ended_ || wanted == 0) return;
  if (settings_.stalls && std::fmod(ElapsedSeconds(), 5.0) >= 3.5) return;
  if (!full_ && FillUnits() >= 65535) full_ = true;
  const bool draining = ending_ || full_;
  if (!draining && !settings_.unpaced && encoded_.size() == encodedRead_) {
    // A bulk read that finds nothing waits for its time-out: wait a little
    // for the rate to make a useful piece instead.
    const double bytesPerSample = settings_.channels >= 8 ? settings_.channels / 8.0 : 0.5;
    const uint64_t piece = uint64_t(double(std::min<size_t>(wanted, 16384)) / bytesPerSample);
    for (int waited = 0; waited < 10 && SamplesDue() < samplesMade_ + piece; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  size_t sent = 0;
  while (sent < wanted) {
    if (dataSinceInfo_ == kInfoSpacing) {
      if (settings_.lateRecords) out.insert(out.end(), 12, uint8_t(0x5A));
      const std::vector<uint8_t> info = InfoRecord(draining);
      out.insert(out.end(), info.begin(), info.end());
      dataSinceInfo_ = 0;
      if (draining) {
        ended_ = true;
        break;
      }
      continue;
    }
    size_t avail = encoded_.size() - encodedRead_;
    if (avail == 0) {
      // What the rate has made so far (a draining device sends what its
      // buffer holds, up to the information record that ends it).
      const uint64_t due = draining ? ~0ull : SamplesDue();
      if (samplesMade_ >= due) break;
      Encode(std::min<uint64_t>(due - samplesMade_, 1u << 16));
      avail = encoded_.size() - encodedRead_;
      if (avail == 0) break;
    }
    const size_t k = size_t(std::min<uint64_t>({avail, kInfoSpacing - dataSinceInfo_, wanted - sent}));
    out.insert(out.end(), encoded_.begin() + long(encodedRead_), encoded_.begin() + long(encodedRead_ + k));
    encodedRead_ += k;
    dataSinceInfo_ += k;
    bytesSent_ += k;
    sent += k;
  }
  if (encodedRead_ > (1u << 20)) {
    encoded_.erase(encoded_.begin(), encoded_.begin() + long(encodedRead_));
    encodedRead_ = 0;
  }
}

}  // namespace simanalyzer
