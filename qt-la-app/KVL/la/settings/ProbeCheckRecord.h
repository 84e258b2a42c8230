#pragma once
// What a protocol capture needs of the probes (type and threshold per pod
// slot) and the outcome of CheckProbes.
#include <QString>
#include <cstdint>
#include <vector>

struct ProbeCheckRecord {
  enum Result { Ok = 0, ProbeMismatch = 1, ChannelOutOfRange = 2, ThresholdOutOfRange = 3 };

  ProbeCheckRecord(bool flag, int slot, int connectionMode);

  void SetCaptureInfo(int64_t value, int32_t protocol, bool first, bool second);
  void SetPodRequirement(int pod, int probeType, int threshold);
  // Takes the 40 bytes from source + 8 on, each widened to an int32.
  void SetPodTable(const uint8_t* source);

  int32_t resultCode = Ok;
  bool flag;
  int32_t slot;
  int32_t connectionMode;
  int32_t requiredType[4] = {-1, -1, -1, -1};
  int32_t threshold[4] = {0, 0, 0, 0};
  int32_t captureProtocol = -1;
  bool captureFirst = false;
  bool captureSecond = false;
  int64_t captureValue = 200000000;
  int64_t captureReserved[2] = {0, 0};
  std::vector<int32_t> podTable;
  QString message;
};
