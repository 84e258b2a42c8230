#pragma once

#include <QLibrary>
#include <mutex>
#include <vector>

#include "ZqVisa64.h"
#include "dso/link/StackDso.h"
#include "dso/link/ZqDsoModels.h"

// What the own-brand driver keeps for the whole program: only one of the
// maker's own oscilloscopes is in use at a time, behind one instrument
// library, and every exchange with that library holds one lock.
struct ZqDsoStore {
  static ZqDsoStore& Instance();

  // The capture settings handed to the arm step.
  struct CaptureSettings {
    uint32_t triggerWord = 0;
    int64_t sampleRate = 0;
    int64_t fixed = 0;  // 167000
    int64_t triggerOffsetPs = 0;
    int32_t recordLength = 0;
    // Bit ch: AC coupling; bit 16 + ch: 20 MHz limit; 0x100 / 0x200: volts
    // per division of channel 1 / 2 set by the program.
    uint32_t flags = 0;
  };

  QLibrary first;   // ZqVisa64
  QLibrary second;  // ZqTS2KVisa64
  QLibrary* inUse = nullptr;
  ZqViOpenRMFn open = nullptr;
  ZqViCloseRMFn close = nullptr;
  ZqViWriteFn write = nullptr;
  ZqViReadFn read = nullptr;
  ZqViErrCodeFn errorCode = nullptr;
  ZqViSelectAppTypeFn selectAppType = nullptr;

  std::mutex lock;
  char answer[1024] = {};
  bool quitting = false;
  bool connected = false;
  bool hostSetup = false;
  bool stopRequest = false;

  DsoModelInfo models[ZqDsoModels::kRows + 1];
  int modelIndex = -1;
  int recordLengthIndex = -1;
  int recordLength = 0;
  std::vector<int16_t> samples;
  int64_t sampleRate = 100000000;
  double samplePeriod = 1e-8;
  double triggerPosition = 50.0;  // percent
  int64_t voltsPerDivision[StackDso::kMaxChannels] = {};
  int64_t offset[StackDso::kMaxChannels] = {};
  int32_t verticalPosition[StackDso::kMaxChannels] = {};
  uint32_t probeFactor[StackDso::kMaxChannels] = {};
  double measurements[StackDso::kMaxChannels][3] = {};  // millivolts: Vpp, Vhigh, Vlow
  CaptureSettings capture;

  bool loaded() const { return inUse && inUse->isLoaded(); }
  bool canTalk() const { return loaded() && write && read; }
  void unbind();
  // The channel slice of the sample buffer.
  int16_t* channel(int ch);
  void allocate(int channels, int length);

 private:
  ZqDsoStore();
};

// One command and, with a buffer, one answer of at most size bytes, under
// the store's lock. An empty command does nothing (false); a refused write
// clears the connected flag.
bool ZqDsoQuery(const char* command, char* answer, int size);
