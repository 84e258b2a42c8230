#pragma once

#include <cstdint>

#include "LineCapture.h"
#include "device/wfm/WfmDataStore.h"

// A LineCapture as a page's waveform store holds it: a 32-bit record where
// a line changes, and a closing record at the end of the capture.
inline void FillStore(WfmDataStore& store, const LineCapture& capture, quint64 psPerSample) {
  store.SetSampleBits(32);
  store.Create();
  uint32_t last = 0;
  for (const LineCapture::Run& run : capture.Runs()) {
    last = run.levels;
    store.AppendSample(quint64(run.at) * psPerSample, reinterpret_cast<const uchar*>(&last), 4);
  }
  store.AppendSample(quint64(capture.End()) * psPerSample, reinterpret_cast<const uchar*>(&last), 4);
}
