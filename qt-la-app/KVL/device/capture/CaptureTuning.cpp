#include "device/capture/CaptureTuning.h"

#include "device/DeviceApi.h"

#include <QtEndian>

#include <atomic>
#include <cstring>

namespace {
std::atomic<qint32> maxRecordLength{0};
}

quint8* CopyCaptureSettingsAdjusted(quint8* dst, const quint8* src, quint64 sampleRate, bool lowAdjust,
                                    bool highAdjust) {
  if (!dst || !src) return dst;
  std::memmove(dst, src, kCaptureTuningBytes);
  const bool high = sampleRate >= 2000000000ULL && highAdjust;
  if (!high && !lowAdjust) return dst;
  const int lowest = high ? 4 : 36;
  for (int entry = 0; entry < 11; ++entry) {
    for (int at : {4, 12}) {
      quint8* p = dst + entry * 16 + at;
      const qint32 v = qFromLittleEndian<qint32>(p);
      const int low = v & 0xFF;
      if (low >= lowest && low <= 254) qToLittleEndian<qint32>(v - 4, p);
    }
  }
  return dst;
}

void QueryMaxRecordLength(int slot) {
  qint32 value = 0;
  if (DeviceApi::paGetInfo(slot, 19, &value)) maxRecordLength.store(value);
}

qint32 GetMaxRecordLength() { return maxRecordLength.load(); }
