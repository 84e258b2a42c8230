#pragma once

#include <QtGlobal>
#include <cstring>
#include <vector>

#include "decode/DecodeCaptureSource.h"
#include "core/lists/zQListRAM.h"

// A capture built by a test: records of time stamps (ps) and sample bytes,
// kept in the program's in-memory lists like the page's sample store.
class SyntheticCapture final : public DecodeCaptureSource {
 public:
  explicit SyntheticCapture(int bytesPerSample = 2) : width_(bytesPerSample) {}

  void Add(quint64 timePs, quint32 channels) {
    times_.append(timePs);
    for (int i = 0; i < width_; ++i) bytes_.append(uchar(channels >> (8 * i)));
  }

  // Channel 0 toggles at each multiple of periodPs (from 0), channel 1 is
  // high on every other record.
  static void Clock(SyntheticCapture& c, int records, quint64 periodPs) {
    for (int i = 0; i < records; ++i) c.Add(quint64(i) * periodPs, quint32(i & 1) | (i % 4 >= 2 ? 2u : 0u));
  }

  qint64 RecordCount() const override { return const_cast<zQListRAM<quint64>&>(times_).count(); }
  quint64 TimeStampAt(qint64 i) const override { return *const_cast<zQListRAM<quint64>&>(times_).at(i); }
  const uchar* SampleAt(qint64 i) const override {
    return const_cast<zQListRAM<uchar>&>(bytes_).at(i * width_);
  }
  int BytesPerSample() const override { return width_; }
  void BeginAccess() override { ++accesses; }
  void EndAccess() override { --accesses; }

  int accesses = 0;

 private:
  int width_;
  zQListRAM<quint64> times_;
  zQListRAM<uchar> bytes_;
};
