#include "SpiDecoder.h"

#include <algorithm>
#include <cstring>

#include "PluginMsgInfo.h"
#include "SPI1WireDataMode.h"
#include "SPI1WireDataModeDelay.h"
#include "SPI2WireDataMode.h"
#include "SPI2WireDataModeDelay.h"
#include "SpiSettings.h"
#include "cRptWriter.h"
#include "cTrWaveLive.h"

namespace {

// Shortest CS pulse, in samples, that counts as a frame boundary.
constexpr int64_t kMinCsWidth = 1;

std::unique_ptr<cTrWave> MakeReader(const _PLUGINCFG* cfg) {
  if (cfg->liveHandle) return std::make_unique<cTrWaveLive>();
  return std::make_unique<cTrWave>();
}

}  // namespace

SpiDecoder::SpiDecoder() = default;

SpiDecoder::~SpiDecoder() { CloseReportHandle(reportHandle_); }

void SpiDecoder::RouteLists(PluginCallbackTable* table) {
  times_.Route(table, 0);
  data_.Route(table, 1);
  live_ = table != nullptr;
}

void SpiDecoder::ReleaseLists() {
  data_.Release();
  times_.Release();
}

bool SpiDecoder::RunSpiDecode(_PLUGINCFG* cfg) {
  config_ = cfg;
  if (cfg->noData && (cfg->noData(this) & 1)) return false;
  wave_ = MakeReader(cfg);
  // The abort flag belongs to the host: a stop asked for just before this
  // run must still stop it.
  spi::UpgradeSpiSettings(cfg);
  if (data_.Count() != 0) {
    data_.Reset();
    times_.Reset();
  }
  spi::DecodeRange(cfg, &begin_, &end_);
  if (cfg->liveHandle && (spi::RangeWord(cfg) & 0xF0) == 0) end_ = PLUGIN_OPEN_END;

  const uint16_t options = spi::Options(cfg);
  const int type = spi::Type(cfg);
  csSignal_ = spi::CsSignal(type);
  sdaSignal_ = spi::SdaSignal(type);
  sdoSignal_ = spi::SdoSignal(type);
  sckSignal_ = spi::SckSignal(type);
  dataSignal_ = sdaSignal_ >= 0 ? sdaSignal_ : spi::SdiSignal(type);
  const bool oneLine = (options & spi::kOptOneDataLine) != 0;

  delay_ = spi::Delay(cfg);
  externalClock_ = (options & spi::kOptExternalClock) != 0;
  clockChannel_ = spi::Channel(cfg, sckSignal_);
  if (externalClock_) {
    int32_t values[16];
    std::memset(values, 0xFF, sizeof values);
    GetMsgInfo(kMsgValueList, values);
    clockChannel_ = values[0];
  }
  // The record can say up to 67 bits; words are assembled in 64.
  wordSize_ = std::min(spi::AssemblyWordSize(cfg), 64);
  savedWordSize_ = wordSize_;
  wordsPerRow_ = spi::WordsPerRow(cfg);
  hideAsciiInfo_ = (spi::ReportWord(cfg) & spi::kRptHideAsciiInfo) != 0;

  const bool msbFirst = (options & spi::kOptMsbFirst) != 0;
  const int dataChannel = spi::Channel(cfg, dataSignal_);
  if (oneLine) {
    if (delay_ != 0)
      mode_ = std::make_unique<SPI1WireDataModeDelay>(wordSize_, msbFirst, delay_, externalClock_);
    else
      mode_ = std::make_unique<SPI1WireDataMode>(wordSize_, msbFirst, delay_, externalClock_);
    mode_->SetChannels(current_, clockChannel_, dataChannel, -1);
    mode_->SetEdges((options & spi::kOptSdiFalling) ? 0 : 1, 0);
    if (options & spi::kOptPhases)
      mode_->SetPhaseLengths(spi::WriteLength(cfg), spi::ReadLength(cfg), spi::LatencyLength(cfg));
  } else {
    if (delay_ != 0)
      mode_ = std::make_unique<SPI2WireDataModeDelay>(wordSize_, msbFirst, delay_, externalClock_);
    else
      mode_ = std::make_unique<SPI2WireDataMode>(wordSize_, msbFirst, delay_, externalClock_);
    mode_->SetChannels(current_, clockChannel_, dataChannel, spi::Channel(cfg, sdoSignal_));
    mode_->SetEdges((options & spi::kOptSdiFalling) ? 0 : 1, (options & spi::kOptSdoFalling) ? 0 : 1);
  }

  csChannel_ = -1;
  guard_ = 0;
  if ((options & spi::kOptCsPresent) && csSignal_ >= 0) {
    csChannel_ = spi::Channel(cfg, csSignal_);
    csActive_ = (options & spi::kOptCsActiveLow) == 0;
  } else {
    guard_ = spi::GuardSamples(cfg);
  }

  wave_->SetTimeRange(cfg, begin_, end_, 0, 0);
  wave_->ClearChannels();
  if (!oneLine) wave_->AddChannel(spi::Channel(cfg, sdoSignal_));
  wave_->AddChannel(dataChannel);
  wave_->AddChannel(clockChannel_);
  if (csChannel_ >= 0) {
    wave_->AddChannel(csChannel_);
    csWave_ = MakeReader(cfg);
    csWave_->SetTimeRange(cfg, begin_, end_, 0, 0);
    csWave_->ClearChannels();
    csWave_->AddChannel(csChannel_);
  }
  begin_ = wave_->StartTime();
  end_ = wave_->EndTime();

  // Without a clock channel (an external clock the host does not offer)
  // there is nothing to sample.
  if (clockChannel_ >= 0 && clockChannel_ < 8 * cTrWave::kSampleBytes) TransitionLoop();
  mode_.reset();
  wave_.reset();
  csWave_.reset();
  if (data_.Count() == 0) return false;
  return data_.Count() == times_.Count();
}

void SpiDecoder::Progress(int64_t time, int64_t divisor) {
  if (divisor != 0) config_->progress = int32_t((time - begin_) / divisor);
}

void SpiDecoder::TransitionLoop() {
  if (!wave_->GetSampleAt(begin_, current_)) return;
  now_ = begin_;
  frameState_ = 3;
  lastClockActivity_ = begin_;
  std::memcpy(previous_, current_, sizeof current_);
  csState_ = 4;
  csLevel_ = cTrWave::ChannelBit(current_, csChannel_);
  csChangeTime_ = begin_;
  stopAfterSample_ = false;
  frameOpen_ = wordInFrame_ = hasLastWord_ = false;
  if (externalClock_) {
    ExternalClockLoop();
    return;
  }
  mode_->SetLastClockLevel(mode_->ClockLevel());
  const int64_t divisor = ((end_ - begin_) / 1000) * 2;
  int64_t time = 0;
  while (wave_->NextTransition(&time, current_)) {
    if (Aborted()) break;
    now_ = time;
    Progress(time, divisor);
    ProcessSample();
    if (stopAfterSample_) break;
  }
  if (!frameOpen_) return;
  // The data ended inside a frame.
  if (mode_->PendingBits() != 0) {
    Append(kIncomplete, mode_->WordStartTime());
    if (now_ != -1) Append(kIdle, now_);
  } else if (wordInFrame_) {
    Append(kIdle, lastWordTime_);
  }
}

void SpiDecoder::ExternalClockLoop() {
  int64_t time = begin_;
  if (csChannel_ >= 0) {
    while (cTrWave::ChannelBit(current_, csChannel_) == csActive_) {
      if (!wave_->NextTransition(&time, current_)) return;
    }
    csLevel_ = !csActive_;
  }
  std::memcpy(previous_, current_, sizeof current_);
  uint8_t next[cTrWave::kSampleBytes];
  int64_t nextTime = 0;
  bool more = wave_->NextTransition(&nextTime, next);
  int64_t lastChange = time;
  const int64_t divisor = ((end_ - begin_) / 1000) * 2;
  for (int64_t i = time; i <= end_; ++i) {
    while (more && nextTime <= i) {
      std::memcpy(current_, next, sizeof current_);
      lastChange = nextTime;
      more = wave_->NextTransition(&nextTime, next);
    }
    // Live data has no known end: the samples end with the last change.
    if (!more && live_ && i > lastChange) break;
    if (Aborted()) break;
    if ((i & 0xFFFF) == 0) Progress(i, divisor);
    now_ = i;
    ProcessSample();
    if (stopAfterSample_) break;
  }
}

int64_t SpiDecoder::NextCsActive(int64_t time) {
  uint8_t sample[cTrWave::kSampleBytes];
  if (!csWave_->GetSampleAt(time, sample)) return -1;
  int64_t t = time;
  while (csWave_->NextTransition(&t, sample)) {
    if (cTrWave::ChannelBit(sample, csChannel_) == csActive_) return t;
  }
  return -1;
}

int SpiDecoder::CsFrameState() {
  const bool level = cTrWave::ChannelBit(current_, csChannel_);
  auto unchanged = [this] {
    if (csState_ == 2)
      csState_ = 0;
    else if (csState_ == 3)
      csState_ = 1;
    return csState_;
  };
  if (level == csLevel_) return unchanged();
  if (level == csActive_) {
    if (now_ - csChangeTime_ < kMinCsWidth) return csState_;
    csChangeTime_ = now_;
    csLevel_ = level;
    return csState_ = 2;
  }
  const int64_t next = NextCsActive(now_);
  if (next < 0) {
    // CS never comes back: the last frame ends here and so does the walk.
    stopAfterSample_ = true;
    return csState_ = 3;
  }
  if (next - now_ < kMinCsWidth) return unchanged();
  csChangeTime_ = now_;
  csLevel_ = level;
  return csState_ = (csState_ == 4 ? 1 : 3);
}

int SpiDecoder::GuardFrameState() {
  const bool clockChanged =
      cTrWave::ChannelBit(previous_, clockChannel_) != cTrWave::ChannelBit(current_, clockChannel_);
  if (guard_ == 0) {
    if (frameState_ == 3) {
      frameState_ = 0;
      return 2;
    }
    return 0;
  }
  if (now_ - lastClockActivity_ < guard_ || frameState_ == 3)
    frameState_ = frameState_ == 3 ? 2 : 0;
  else
    frameState_ = 3;
  if (clockChanged) lastClockActivity_ = now_;
  return frameState_;
}

void SpiDecoder::CloseSpiFrame() {
  if (guard_ == 0) mode_->SetLastClockLevel(mode_->ClockLevel());
  const bool open = frameOpen_;
  frameOpen_ = false;
  if (!open || !wordInFrame_) {
    mode_->SetWordSize(savedWordSize_);
    return;
  }
  // Each frame is closed once, so its markers are written once.
  wordInFrame_ = false;
  if (mode_->PendingBits() != 0) {
    if (csChannel_ < 0) {
      Append(kIdle, mode_->WordStartTime());
    } else {
      Append(kIncomplete, mode_->WordStartTime());
      Append(kIdle, now_);
    }
  } else {
    Append(kIdle, hasLastWord_ ? lastWordTime_ : now_);
  }
}

void SpiDecoder::AppendWord() {
  int kind = mode_->LastKind();
  if (kind == 0) kind = kData;
  uint64_t a = mode_->WordA();
  uint64_t b = mode_->WordB();
  // A latency stretch carries no data.
  if (kind == kLatency) a = b = 0;
  const int64_t t = mode_->WordStartTime();
  Append(uint32_t(kind), t);
  Append(uint32_t(a), t);
  if (wordSize_ > 32) Append(uint32_t(a >> 32), t);
  Append(uint32_t(b), t);
  if (wordSize_ > 32) Append(uint32_t(b >> 32), t);
}

void SpiDecoder::ProcessSample() {
  const bool clockChanged =
      cTrWave::ChannelBit(previous_, clockChannel_) != cTrWave::ChannelBit(current_, clockChannel_);
  const int state = csChannel_ >= 0 ? CsFrameState() : GuardFrameState();
  std::memcpy(previous_, current_, sizeof current_);
  if (state >= 4) return;
  if (state == 1) {
    wordInFrame_ = false;
    CloseSpiFrame();
    return;
  }
  bool begin = state == 2;
  if (state == 3) {
    CloseSpiFrame();
    if (guard_ == 0 || !clockChanged) return;
    // The clock edge that ends an idle gap is the first edge of the next
    // frame.
    frameState_ = 0;
    begin = true;
  }
  if (begin) {
    mode_->ResetBits();
    mode_->RestartPhases();
    // With guard framing the frame may begin on a clock edge that must
    // count as one; on any other sample the clock level is just taken.
    const bool clock = mode_->ClockLevel();
    mode_->SetLastClockLevel(csChannel_ < 0 && clockChanged ? !clock : clock);
    wordInFrame_ = false;
    frameOpen_ = true;
  }
  if (mode_->ProcessSample(now_)) {
    wordInFrame_ = true;
    AppendWord();
    lastWordTime_ = now_;
    hasLastWord_ = true;
  }
}
