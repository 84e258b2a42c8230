#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

// The waveform reader of a decoder. It holds no capture data: it asks the
// host, through the sample lookup callback of the host record, for the
// sample at a time and the time of the next change, and turns that into
// "position", "peek" and "next change of the selected channels". Times are
// sample indices of the capture; -1 from the host is the only end signal.
// On top of the walk it estimates bit widths and periods for automatic
// baud-rate and clock detection. One reader belongs to one decode run.
class cTrWave {
 public:
  static constexpr int kSampleBytes = 16;

  cTrWave();
  virtual ~cTrWave() = default;

  // Opens the reader on the host record, clamping [start, end] to the
  // capture; selects every channel. Always true.
  bool SetTimeRange(const _PLUGINCFG* config, int64_t start, int64_t end, uint8_t optionByte,
                    int32_t optionWord);
  void ClearChannels();
  void AddChannel(int channel);
  // Merging of one-sample changes of one channel; only at 200 MHz and above.
  void SetGlitchMerge(bool on, int channel);

  int64_t StartTime() const { return rangeStart_; }
  int64_t EndTime() const { return rangeEnd_; }
  int64_t Position() const { return position_; }
  int64_t CurrentChange() const { return currentChange_; }
  uint8_t OptionByte() const { return optionByte_; }
  int32_t OptionWord() const { return optionWord_; }

  // Positions the reader at time (the range start when earlier); sample is
  // a 16-byte buffer. False past the range end or when no change follows.
  virtual bool GetSampleAt(int64_t time, uint8_t* sample);
  // Reads the sample at time without moving the reader.
  virtual bool PeekSampleAt(int64_t time, uint8_t* sample);
  // The next change of the selected channels: its time and the sample from
  // it on. False at the end, with the position written to time.
  virtual bool NextTransition(int64_t* time, uint8_t* sample);

  // Estimators: each walks from the range start and, where it succeeds,
  // leaves the reader rewound to it. Results are in samples.
  virtual uint32_t EstimateBitWidth(int channel);
  virtual uint32_t EstimateBitWidthTol(int channel, int64_t divisor);
  virtual double EstimateBitPeriod(int channel);
  virtual double EstimateBitPeriodTol(int channel, int64_t divisor);
  virtual uint32_t EstimatePairInterval(int channelA, int channelB);
  virtual void EstimateBitWidths2(const int channels[2], double out[2]);

  static bool ChannelBit(const uint8_t* sample, int channel) {
    return channel >= 0 && channel < 8 * kSampleBytes && ((sample[channel >> 3] >> (channel & 7)) & 1) != 0;
  }

  int64_t SampleRate() const { return config_ ? config_->sampleRate : 0; }
  void Rewind() { position_ = rangeStart_; }

 protected:
  // The host lookup this reader uses (the live reader uses the live one).
  virtual int64_t Lookup(int64_t time, uint8_t* sample);
  bool NextTransitionGuarded(int64_t* time, uint8_t* sample, bool stallGuard);
  int64_t TransitionBudget() const;

  const _PLUGINCFG* config_ = nullptr;
  int64_t rangeStart_ = 0;
  int64_t rangeEnd_ = 0;
  int64_t position_ = 0;
  int64_t currentChange_ = 0;
  uint8_t optionByte_ = 0;
  int32_t optionWord_ = 0;
  uint8_t maskActive_ = 0;
  uint8_t glitchMerge_ = 0;
  int32_t glitchChannel_ = 0;
  uint8_t mask_[kSampleBytes];
  uint8_t last_[kSampleBytes];
  uint8_t fullMask_[kSampleBytes];
};

// The bit period of one channel in samples, from the clusters of its pulse
// widths; 0 when fewer than two widths qualified.
double BitPeriodEstimator(cTrWave& reader, int channel, int64_t sampleRate, int64_t divisor);
