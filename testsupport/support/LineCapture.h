#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"

// A capture of up to 32 lines built by a decoder test: runs of line levels
// (bit n = line n) served to a plug-in through the host's sample-lookup
// callback, and written as a VCD file for independent decoders. Header
// only: the plug-in interface header comes from the test's own plug-in.
class LineCapture {
 public:
  struct Run {
    int64_t at;
    uint32_t levels;
  };

  explicit LineCapture(uint32_t initial = 0) { runs_.push_back({0, initial}); }

  void SetLevels(uint32_t levels) {
    if (levels == runs_.back().levels) return;
    if (runs_.back().at == now_)
      runs_.back().levels = levels;
    else
      runs_.push_back({now_, levels});
    // Two equal runs in a row would read as a change that changes nothing.
    if (runs_.size() >= 2 && runs_[runs_.size() - 2].levels == runs_.back().levels) runs_.pop_back();
  }
  void Set(int line, bool level) {
    const uint32_t bit = 1u << line;
    SetLevels(level ? (Levels() | bit) : (Levels() & ~bit));
  }
  // Lines of mask take the bits of value (lowest mask bit first).
  void SetField(uint32_t mask, uint32_t value) { SetLevels((Levels() & ~mask) | (value & mask)); }
  bool Level(int line) const { return (Levels() >> line) & 1; }
  uint32_t Levels() const { return runs_.back().levels; }
  void Wait(int64_t samples) { now_ += samples; }
  int64_t Now() const { return now_; }
  void Finish(int64_t tail = 0) {
    now_ += tail;
    end_ = now_;
  }
  int64_t End() const { return end_; }
  const std::vector<Run>& Runs() const { return runs_; }

  // The record a host hands the plug-in for this capture.
  void Bind(_PLUGINCFG& cfg, int64_t sampleRate) {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.size = kPluginCfgSize;
    cfg.lookupSample = &LineCapture::Lookup;
    cfg.deviceChannelCount = 32;
    for (int64_t& point : cfg.rangePoints) point = end_;
    cfg.rangePoints[kRangeLastSample] = end_;
    cfg.lastSample = end_;
    cfg.sampleRate = sampleRate;
    cfg.abortFlag = &abort_;
    Current() = this;
  }
  int32_t abort_ = 0;

  static int64_t Lookup(int64_t sample, void* out) {
    const LineCapture* self = Current();
    const auto& runs = self->runs_;
    // Each reader of a decoder walks forward from its own last answer: the
    // run of one of the last few answers, or the run after it, is tried
    // before searching, as the host's lookup cache does.
    size_t k = runs.size();
    for (size_t& cursor : self->cursors_) {
      if (self->Holds(cursor, sample)) {
        k = cursor;
        break;
      }
      if (self->Holds(cursor + 1, sample)) {
        k = ++cursor;
        break;
      }
    }
    if (k == runs.size()) {
      auto it = std::upper_bound(runs.begin(), runs.end(), sample,
                                 [](int64_t s, const Run& r) { return s < r.at; });
      k = it == runs.begin() ? 0 : size_t(it - runs.begin()) - 1;
      self->cursors_[self->nextCursor_++ % kCursors] = k;
    }
    // Stored as two words, the way the capture walk reads a sample.
    const uint64_t words[2] = {runs[k].levels, 0};
    std::memcpy(out, &words[0], 8);
    std::memcpy(static_cast<uint8_t*>(out) + 8, &words[1], 8);
    if (k + 1 >= runs.size()) return sample < self->end_ ? self->end_ : -1;
    return runs[k + 1].at;
  }

  // One VCD signal per name (line i = names[i]); one time unit per sample.
  bool WriteVcd(const std::string& path, const std::vector<std::string>& names) const {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "$timescale 1 ns $end\n$scope module capture $end\n");
    for (size_t i = 0; i < names.size(); ++i)
      std::fprintf(f, "$var wire 1 %c %s $end\n", char('!' + i), names[i].c_str());
    std::fprintf(f, "$upscope $end\n$enddefinitions $end\n");
    uint32_t last = ~runs_.front().levels;
    for (const Run& run : runs_) {
      std::fprintf(f, "#%lld\n", static_cast<long long>(run.at));
      for (size_t i = 0; i < names.size(); ++i) {
        const uint32_t bit = 1u << i;
        if ((run.levels & bit) != (last & bit))
          std::fprintf(f, "%d%c\n", (run.levels & bit) ? 1 : 0, char('!' + i));
      }
      last = run.levels;
    }
    std::fprintf(f, "#%lld\n", static_cast<long long>(end_));
    return std::fclose(f) == 0;
  }

 private:
  // Whether run k is the run in force at sample (samples before the first
  // run belong to it).
  bool Holds(size_t k, int64_t sample) const {
    if (k >= runs_.size()) return false;
    if (k != 0 && sample < runs_[k].at) return false;
    return k + 1 == runs_.size() || sample < runs_[k + 1].at;
  }

  static constexpr int kCursors = 4;
  mutable size_t cursors_[kCursors] = {};
  mutable unsigned nextCursor_ = 0;

  static const LineCapture*& Current() {
    static const LineCapture* current = nullptr;
    return current;
  }

  std::vector<Run> runs_;
  int64_t now_ = 0;
  int64_t end_ = 0;
};
