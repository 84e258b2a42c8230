#pragma once

#include <cstdint>
#include <memory>

#include "DecoderPluginApi.h"
#include "cTrWave.h"

// The bit-level front end that every I2C decoder of the family shares: it
// opens the readers over the decode range, walks the transitions of SCL and
// SDA, filters glitches with one reader per line and tells the engine which
// edges each line made in the step. START and STOP conditions, bit sampling
// and the 5 ms idle reset are read off the lines by the engine through the
// helpers below; what an engine makes of them is its own.
class I2cFrontEnd {
 public:
  // One line as the front end follows it: its stored level, the edges of
  // the current step and the times of its last accepted edges.
  struct Line {
    int channel = 0;
    bool level = false;
    bool rise = false;
    bool fall = false;
    int64_t riseTime = 0;
    int64_t fallTime = 0;
    cTrWave* reader = nullptr;
    int64_t readerTime = 0;
    uint8_t readerSample[cTrWave::kSampleBytes] = {};

    void Step(const uint8_t* sample, int64_t cur, int64_t glitch);
  };

  // The live reader when the host decodes live, else the plain one.
  static std::unique_ptr<cTrWave> MakeReader(const _PLUGINCFG* cfg);
  static bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }
  // The range of the range indices (bits 0-3 and 4-7 of rangeWord): 0 is
  // the buffer's head or tail, 1..6 the trigger and cursors; an index
  // beyond the seven time marks means the buffer itself. Ordered.
  static void DecodeRange(const _PLUGINCFG* cfg, uint32_t rangeWord, int64_t* start, int64_t* end);
  // SCL high for longer than 5 ms at this rate, in samples; 0 when the rate
  // is not positive.
  static double IdleLimit(int64_t sampleRate);

  // Opens the main reader on both lines and one reader per line over
  // [start, end]; glitch is the filter width in samples, 0 for none.
  void Open(const _PLUGINCFG* cfg, int sclChannel, int sdaChannel, int64_t start, int64_t end,
            int64_t glitch);
  // Moves to the next transition. False when the range holds none: the
  // engine still evaluates that last step as an ordinary one.
  bool Advance();
  // Updates both lines from the sample of the current transition.
  void TrackLines();
  // Progress 0..500 over the range, stored only when it grows.
  void UpdateProgress(_PLUGINCFG* cfg) const;

  // The end of an SCL high phase longer than the idle limit.
  bool IdleTimeout(double idleLimit) const {
    return scl.fall && double(scl.fallTime - scl.riseTime) > idleLimit;
  }
  // Bus conditions: SDA moves while SCL is high and did not rise in this step.
  bool StartCondition() const { return scl.level && !scl.rise && sda.fall; }
  bool StopCondition() const { return scl.level && !scl.rise && sda.rise; }

  int64_t Start() const { return start_; }
  int64_t End() const { return end_; }
  int64_t Now() const { return cur_; }

  Line scl;
  Line sda;

 private:
  std::unique_ptr<cTrWave> wave_;
  std::unique_ptr<cTrWave> lineReaders_[2];
  uint8_t sample_[cTrWave::kSampleBytes] = {};
  int64_t start_ = 0;
  int64_t end_ = 0;
  int64_t cur_ = 0;
  int64_t glitch_ = 0;
};
