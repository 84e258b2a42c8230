#include "decode/DecodeRun.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "decode/DecodeCaptureSource.h"
#include "decode/DecodeOutputBuffer.h"

namespace {
thread_local DecodeRun* Current = nullptr;
constexpr int kSampleOutBytes = 16;
}  // namespace

void SetCurrentDecode(DecodeRun* run) { Current = run; }
DecodeRun* CurrentDecode() { return Current; }

int64_t HostLookupSample(int64_t sample, void* sampleOut) {
  DecodeRun* run = Current;
  if (!run || !run->source || !sampleOut) return -1;
  uint8_t* out = static_cast<uint8_t*>(sampleOut);
  if (run->stopRequested.load()) {
    __atomic_store_n(&run->abortFlag, 1, __ATOMIC_SEQ_CST);
    std::memset(out, 0, kSampleOutBytes);
    return -1;
  }
  const DecodeCaptureSource& source = *run->source;
  const qint64 d = source.RecordCount();
  if (d <= 0) return -1;
  const qint64 p = qint64(run->psPerSample ? run->psPerSample : 1);
  if (sample > std::numeric_limits<qint64>::max() / p || sample < std::numeric_limits<qint64>::min() / p) {
    std::memset(out, 0, kSampleOutBytes);
    return -1;
  }
  const qint64 lo = sample * p;
  const qint64 hi = lo + p - 1;
  qint64 g = -1;
  int slot = -1;
  const qint64 c = run->cacheIndex;
  if (c >= 0 && c < d) {
    const qint64 t = qint64(source.TimeStampAt(c));
    if (lo <= t && t <= hi) g = c;
  }
  if (g < 0 && lo >= 0) {
    // A slot serves only a record that the search below would find too: one
    // inside the window that is not the last record and is the last one in
    // the window.
    for (int k = 0; k < DecodeRun::kReaderSlots; ++k) {
      const qint64 r = run->readerSlots[k];
      if (r <= 0 || r >= d - 1) continue;
      const qint64 t = qint64(source.TimeStampAt(r));
      if (lo <= t && t <= hi && qint64(source.TimeStampAt(r + 1)) > hi) {
        g = r;
        slot = k;
        break;
      }
    }
  }
  if (g < 0) {
    if (lo < 0 || lo >= qint64(source.TimeStampAt(d - 1))) {
      std::memset(out, 0, kSampleOutBytes);
      return -1;
    }
    // The last record at or before the end of the sample's window (record
    // 0 for a sample before the first record).
    qint64 first = 0;
    qint64 count = d;
    while (count > 0) {
      const qint64 step = count / 2;
      if (qint64(source.TimeStampAt(first + step)) <= hi) {
        first += step + 1;
        count -= step + 1;
      } else {
        count = step;
      }
    }
    g = first > 0 ? first - 1 : 0;
  }
  // The sample is assembled in registers and stored as two words: a reader
  // that loads it as words then takes them straight from the stores.
  const int width = std::min(source.BytesPerSample(), kSampleOutBytes);
  uint64_t words[2] = {0, 0};
  if (width > 0) {
    const uchar* bytes = source.SampleAt(g);
    for (int i = 0; i < width; ++i) words[i >> 3] |= uint64_t(bytes[i]) << (8 * (i & 7));
  }
  std::memcpy(out, &words[0], 8);
  std::memcpy(out + 8, &words[1], 8);
  if (g < d - 1) {
    if (slot < 0) {
      for (int k = 0; k < DecodeRun::kReaderSlots && slot < 0; ++k)
        if (run->readerSlots[k] == g) slot = k;
      if (slot < 0) slot = int(run->nextSlot++ % DecodeRun::kReaderSlots);
    }
    run->readerSlots[slot] = g + 1;
    run->cacheIndex = g + 1;
    return qint64(source.TimeStampAt(g + 1)) / p;
  }
  run->cacheIndex = 0;
  return -1;
}

int32_t HostNoData(void*) {
  DecodeRun* run = Current;
  return (!run || !run->source || run->source->RecordCount() == 0) ? 1 : 0;
}

int32_t HostWriteOutput(const void* data, int32_t length) {
  DecodeRun* run = Current;
  if (run && run->output && length >= 0) run->output->Append(data, length);
  return 0;
}
