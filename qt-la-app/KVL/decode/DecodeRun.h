#pragma once

#include <QtGlobal>
#include <atomic>
#include <cstdint>

#include "DecoderPluginApi.h"

class DecodeCaptureSource;
class DecodeOutputBuffer;

// One decode after capture as the host callbacks see it while its Analysis
// runs: the capture, the lookup cache, the report output and the decode's
// own stop request. The plug-in calls the callbacks on the thread that runs
// its Analysis, so each decode thread has its own current run and rows
// decode side by side.
//
// The stop request is kept here as well as in the plug-in's abort flag:
// plug-ins clear their flag when Analysis starts, so a stop that arrived
// just before would be lost. The lookup callback raises the flag again and
// reports the end of data while a stop is requested.
struct DecodeRun {
  const DecodeCaptureSource* source = nullptr;
  quint64 psPerSample = 1;
  qint64 cacheIndex = 0;
  // Where the other readers of the decode (a plug-in may walk the capture
  // with several at once) continue: each slot holds the record after one
  // recent answer. Used only where it gives what the search would.
  static constexpr int kReaderSlots = 4;
  qint64 readerSlots[kReaderSlots] = {};
  unsigned nextSlot = 0;
  DecodeOutputBuffer* output = nullptr;
  int32_t abortFlag = 0;
  std::atomic<bool> stopRequested{false};

  void ResetLookupCache() {
    cacheIndex = 0;
    for (qint64& slot : readerSlots) slot = 0;
    nextSlot = 0;
  }

  void RequestStop() {
    stopRequested = true;
    __atomic_store_n(&abortFlag, 1, __ATOMIC_SEQ_CST);
  }
};

// The current run of the calling thread (null outside an Analysis).
void SetCurrentDecode(DecodeRun* run);
DecodeRun* CurrentDecode();

// The host callbacks placed in _PLUGINCFG.
int64_t HostLookupSample(int64_t sample, void* sampleOut);
int32_t HostNoData(void* unused);
int32_t HostWriteOutput(const void* data, int32_t length);
