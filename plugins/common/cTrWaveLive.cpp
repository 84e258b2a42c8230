#include "cTrWaveLive.h"

#include <cstring>

int64_t cTrWaveLive::Lookup(int64_t time, uint8_t* sample) {
  if (!config_ || !config_->listPosition || !config_->liveHandle) {
    std::memset(sample, 0, kSampleBytes);
    return -1;
  }
  return config_->listPosition(config_->liveHandle, time, sample);
}

bool cTrWaveLive::NextTransition(int64_t* time, uint8_t* sample) {
  return NextTransitionGuarded(time, sample, true);
}
