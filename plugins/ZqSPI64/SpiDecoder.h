#pragma once

#include <cstdint>
#include <memory>

#include "DecoderPluginApi.h"
#include "SPIDataMode.h"
#include "cResultList.h"
#include "cTrWave.h"

class cRptWriter;

// The SPI decoder: walks the transitions of the used channels (every sample
// with an external clock), frames the traffic by chip select or by a guard
// time without clock activity, and writes the result stream:
//   word record: kind (1 data, 2 write, 3 latency, 4 read), value A low,
//                [A high when W > 32], value B low, [B high when W > 32],
//                every entry at the time of the word's first bit;
//   marker:      0 Idle (a frame ended), 5 incomplete word (at its start).
// The time list grows in step with the data list.
class SpiDecoder {
 public:
  enum Kind : uint32_t { kIdle = 0, kData = 1, kWrite = 2, kLatency = 3, kRead = 4, kIncomplete = 5 };

  SpiDecoder();
  ~SpiDecoder();
  SpiDecoder(const SpiDecoder&) = delete;
  SpiDecoder& operator=(const SpiDecoder&) = delete;

  // Live decoding: the time list is host list 0, the data list host list 1.
  void RouteLists(PluginCallbackTable* table);

  // One decode run over the configured range. False when the host has no
  // data or nothing was decoded, else whether both lists have one length.
  bool RunSpiDecode(_PLUGINCFG* cfg);
  // The report of the current lists (the automation rows with display
  // flag bit 9).
  void BuildReport(_PLUGINCFG* cfg);
  void ReleaseLists();

  cResultList32& Data() { return data_; }
  cResultList64& Times() { return times_; }

 private:
  void TransitionLoop();
  void ExternalClockLoop();
  void ProcessSample();
  int CsFrameState();
  int GuardFrameState();
  // The next time CS is active after time, -1 when never.
  int64_t NextCsActive(int64_t time);
  void CloseSpiFrame();
  void AppendWord();
  void Append(uint32_t value, int64_t time) {
    data_.Append(value);
    times_.Append(time);
  }
  bool Aborted() const { return config_->abortFlag && *config_->abortFlag != 0; }
  void Progress(int64_t time, int64_t divisor);
  void BuildSpiReport(cRptWriter& writer);
  void BuildAutomationReport();

  _PLUGINCFG* config_ = nullptr;
  int csSignal_ = -1;
  int dataSignal_ = -1;
  int sdoSignal_ = -1;
  int sdaSignal_ = -1;
  int sckSignal_ = -1;
  cResultList32 data_;
  cResultList64 times_;
  void* reportHandle_ = nullptr;
  int64_t begin_ = 0;
  int64_t end_ = 0;
  bool externalClock_ = false;
  int64_t guard_ = 0;
  int clockChannel_ = -1;
  int csChannel_ = -1;
  bool csActive_ = false;
  std::unique_ptr<SPIDataMode> mode_;
  int wordsPerRow_ = 8;
  bool hideAsciiInfo_ = false;
  std::unique_ptr<cTrWave> wave_;
  std::unique_ptr<cTrWave> csWave_;
  uint8_t current_[cTrWave::kSampleBytes] = {};
  uint8_t previous_[cTrWave::kSampleBytes] = {};
  int64_t now_ = 0;
  int frameState_ = 3;
  int64_t lastClockActivity_ = 0;
  int savedWordSize_ = 8;
  int delay_ = 0;
  bool live_ = false;
  bool wordInFrame_ = false;
  bool frameOpen_ = false;
  bool stopAfterSample_ = false;
  bool hasLastWord_ = false;
  int64_t lastWordTime_ = 0;
  int wordSize_ = 8;
  // Chip-select framing.
  int csState_ = 4;
  bool csLevel_ = false;
  int64_t csChangeTime_ = 0;
  int64_t csLookTime_ = -1;
  uint8_t csSample_[cTrWave::kSampleBytes] = {};
};
