#include "I2cFrontEnd.h"

#include <utility>

#include "cTrWaveLive.h"

void I2cFrontEnd::Line::Step(const uint8_t* sample, int64_t cur, int64_t glitch) {
  const bool old = level;
  level = cTrWave::ChannelBit(sample, channel);
  rise = !old && level;
  fall = old && !level;
  if (!rise && !fall) return;
  if (glitch > 0) {
    for (int i = 0; i < 10 && readerTime <= cur; ++i) {
      if (!reader->NextTransition(&readerTime, readerSample)) break;
    }
    if (readerTime > cur && readerTime - cur < glitch) {
      // A pulse shorter than the filter: ignore it as a whole, so its
      // closing edge brings no level change either.
      level = old;
      rise = fall = false;
      return;
    }
  }
  if (rise) riseTime = cur;
  if (fall) fallTime = cur;
}

std::unique_ptr<cTrWave> I2cFrontEnd::MakeReader(const _PLUGINCFG* cfg) {
  if (cfg->liveHandle) return std::make_unique<cTrWaveLive>();
  return std::make_unique<cTrWave>();
}

void I2cFrontEnd::DecodeRange(const _PLUGINCFG* cfg, uint32_t rangeWord, int64_t* start, int64_t* end) {
  const uint32_t startIndex = rangeWord & 0xF;
  const uint32_t endIndex = (rangeWord >> 4) & 0xF;
  *start = startIndex == 0 || startIndex > 6 ? 0 : cfg->rangePoints[startIndex];
  *end = endIndex == 0 || endIndex > 6 ? cfg->rangePoints[0] : cfg->rangePoints[endIndex];
  if (*end <= *start) std::swap(*start, *end);
}

double I2cFrontEnd::IdleLimit(int64_t sampleRate) {
  return sampleRate > 0 ? 5000000.0 / (1000000000.0 / double(sampleRate)) : 0;
}

void I2cFrontEnd::Open(const _PLUGINCFG* cfg, int sclChannel, int sdaChannel, int64_t start, int64_t end,
                       int64_t glitch) {
  wave_ = MakeReader(cfg);
  lineReaders_[0] = MakeReader(cfg);
  lineReaders_[1] = MakeReader(cfg);
  start_ = cur_ = start;
  end_ = end;
  glitch_ = glitch;
  scl = Line();
  sda = Line();
  scl.channel = sclChannel;
  sda.channel = sdaChannel;
  scl.reader = lineReaders_[0].get();
  sda.reader = lineReaders_[1].get();
  for (cTrWave* reader : {wave_.get(), scl.reader, sda.reader}) {
    reader->SetTimeRange(cfg, start, end, 0, 0);
    reader->ClearChannels();
  }
  wave_->AddChannel(sclChannel);
  wave_->AddChannel(sdaChannel);
  scl.reader->AddChannel(sclChannel);
  sda.reader->AddChannel(sdaChannel);

  wave_->GetSampleAt(start, sample_);
  scl.readerTime = sda.readerTime = start;
  scl.reader->GetSampleAt(start, scl.readerSample);
  sda.reader->GetSampleAt(start, sda.readerSample);
  scl.level = cTrWave::ChannelBit(sample_, sclChannel);
  sda.level = cTrWave::ChannelBit(sample_, sdaChannel);
}

bool I2cFrontEnd::Advance() {
  int64_t next = cur_;
  const bool more = wave_->NextTransition(&next, sample_);
  if (next >= 0) cur_ = next;
  return more;
}

void I2cFrontEnd::TrackLines() {
  scl.Step(sample_, cur_, glitch_);
  sda.Step(sample_, cur_, glitch_);
}

void I2cFrontEnd::UpdateProgress(_PLUGINCFG* cfg) const {
  if (end_ == start_) return;
  const int64_t progress = (cur_ - start_) * 500 / (end_ - start_);
  if (progress > cfg->progress && progress <= 1000) cfg->progress = int32_t(progress);
}
