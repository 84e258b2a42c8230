#include "device/capture/XRNTrWaveConverterLive.h"

#include <algorithm>
#include <cstring>

namespace {

quint64 LoadLE64(const uchar* p) {
  quint64 v = 0;
  for (int k = 7; k >= 0; --k) v = (v << 8) | p[k];
  return v;
}

quint64 LowMask(int bits) { return bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1; }

}  // namespace

QString XRNTrWaveConverterLive::CheckSettings(int samplesPerClock, int channels) {
  if (samplesPerClock > kMaxSamplesPerClock)
    return QString(
               "Live mode does not support %1 samples per trigger clock (at most %2); "
               "please lower the sample rate.")
        .arg(samplesPerClock)
        .arg(kMaxSamplesPerClock);
  if (samplesPerClock < 1 || channels < 1 || channels > 128)
    return QString("Live mode does not support %1 channels at this sample rate.").arg(channels);
  return QString();
}

XRNTrWaveConverterLive::XRNTrWaveConverterLive(int samplesPerClock, int channels, int headerWords,
                                               quint8 extraHeaderWords, quint64 sampleRate, bool highRate,
                                               bool regularPacking, int timeStampWidth, bool stateMode,
                                               WfmDataStore* store)
    : TrWaveConverterLive(store, qBound(1, channels, 128)) {
  const int a = qBound(1, samplesPerClock, kMaxSamplesPerClock);
  const int b = qBound(1, channels, 128);
  ignoreInput_ = stateMode;
  channels_ = b;
  sampleRate_ = sampleRate ? sampleRate : 1;
  samplesPerClock_ = a;
  outputBits_ = (b + 7) / 8 * 8;
  outputBytes_ = outputBits_ / 8;
  output_[0].assign(size_t(outputBytes_), 0);
  output_[1].assign(size_t(outputBytes_), 0);
  clockRate_ = qint64(qMax<quint64>(1, sampleRate_ / quint64(a)));
  psPerTick_ = quint64(1e12 / double(clockRate_));
  psPerStep_ = psPerTick_;
  for (int j = 0; j < a; ++j) sampleOffsets_.push_back(qint64(1e12 / double(sampleRate_) * j));

  int deltaBits;
  if (timeStampWidth == 32) {
    deltaBits = 32;
    timeStampMask_ = 0xFFFFFFFFu;
  } else if (timeStampWidth == -1 || timeStampWidth < 1 || timeStampWidth > 30) {
    deltaBits = 32;
    timeStampMask_ = 0xFFFFFFu;
  } else {
    deltaBits = timeStampWidth + 2;
    timeStampMask_ = quint32(LowMask(timeStampWidth));
  }
  const int headers = qMax(0, headerWords) + extraHeaderWords;
  recordLength_ = (32 * headers + deltaBits + a * b) / 8;
  layouts_[0].recordBytes = recordLength_;
  layouts_[0].sliceCount = a;
  if (recordLength_ % 4 != 0) {
    secondLayout_ = true;
    layouts_[0].recordBytes = 2 * recordLength_;
    layouts_[1].recordBytes = 2 * recordLength_;
    layouts_[1].sliceCount = a;
  }
  int word = headers;
  int freeBits = 32;
  BuildLayout(&layouts_[0], &word, &freeBits, deltaBits, regularPacking, highRate);
  if (secondLayout_) {
    // The second record of a pair follows the first without a gap.
    word += headers;
    BuildLayout(&layouts_[1], &word, &freeBits, deltaBits, regularPacking, highRate);
  }
  scratch_.assign(size_t(layouts_[0].recordBytes) + 8, 0);
}

void XRNTrWaveConverterLive::BuildLayout(TrWaveBufferSet* layout, int* word, int* freeBits, int deltaBits,
                                         bool regularPacking, bool highRate) {
  auto take = [&](int bits, auto&& emit) {
    while (bits > 0) {
      const int m = std::min(bits, *freeBits);
      ExtractEntry part;
      part.byteOffset = 4 * *word;
      part.mask = LowMask(m);
      part.shift = *freeBits - m;
      part.destinationBit = bits - m;
      emit(part, m);
      *freeBits -= m;
      if (*freeBits == 0) {
        ++*word;
        *freeBits = 32;
      }
      bits -= m;
    }
  };
  layout->headerEntryCount = 0;
  take(deltaBits, [&](const ExtractEntry& part, int) {
    if (layout->headerEntryCount < 2) layout->header[layout->headerEntryCount++] = part;
  });
  for (int j = 0; j < layout->sliceCount; ++j) {
    std::vector<ExtractEntry>& parts = layout->slices[size_t(j)];
    parts.clear();
    take(channels_, [&](ExtractEntry part, int m) {
      if (regularPacking) {
        parts.push_back(part);
        return;
      }
      // The packing the storage limit rejects puts channels 32 and up four
      // bits higher; a piece across bit 32 is cut there.
      const bool all = highRate && layout->sliceCount == 8;
      if (part.destinationBit < 32 && part.destinationBit + m > 32) {
        const int upper = part.destinationBit + m - 32;
        ExtractEntry high = part;
        high.shift = part.shift + (m - upper);
        high.mask = LowMask(upper);
        high.destinationBit = 36;
        parts.push_back(high);
        ExtractEntry low = part;
        low.mask = LowMask(m - upper);
        if (all) low.destinationBit += 4;
        parts.push_back(low);
        return;
      }
      if (part.destinationBit >= 32 || all) part.destinationBit += 4;
      parts.push_back(part);
    });
  }
}

void XRNTrWaveConverterLive::AssembleSlot(const std::vector<ExtractEntry>& parts, const uchar* unit,
                                          uchar* out) const {
  const int n = outputBytes_;
  std::memset(out, 0, size_t(n));
  for (const ExtractEntry& part : parts) {
    const quint64 value = (LoadLE64(unit + part.byteOffset) >> part.shift) & part.mask;
    const int byte = part.destinationBit / 8;
    const int shift = part.destinationBit % 8;
    const quint64 moved = value << shift;
    for (int k = 0; k < 8 && byte + k < n; ++k) out[byte + k] |= uchar(moved >> (8 * k));
    if (shift != 0 && byte + 8 < n) out[byte + 8] |= uchar(value >> (64 - shift));
  }
}

bool XRNTrWaveConverterLive::DecodeUnit(const uchar* unit) {
  const int layouts = secondLayout_ ? 2 : 1;
  const int unitBytes = layouts_[0].recordBytes;
  for (int l = 0; l < layouts; ++l) {
    const TrWaveBufferSet& layout = layouts_[l];
    quint64 delta = 0;
    for (int h = 0; h < layout.headerEntryCount; ++h) {
      const ExtractEntry& part = layout.header[h];
      delta |= ((LoadLE64(unit + part.byteOffset) >> part.shift) & part.mask) << part.destinationBit;
    }
    delta &= timeStampMask_;
    if (!first_ && std::all_of(unit, unit + unitBytes, [](uchar v) { return v == 0; })) {
      if (!zeroBlockLogged_) {
        zeroBlockLogged_ = true;
        Log("XRNTrWaveConverterLive: zero block in Live data, the rest of the read is skipped; logged once");
      }
      return false;
    }
    // Records before the first one with a delta carry nothing yet.
    if (first_ && delta == 0) continue;
    timePosition_ += delta;
    for (int j = 0; j < layout.sliceCount; ++j) {
      uchar* cur = output_[current_].data();
      AssembleSlot(layout.slices[size_t(j)], unit, cur);
      if (first_ || std::memcmp(cur, output_[1 - current_].data(), size_t(outputBytes_)) != 0) {
        AppendRecord(psPerTick_ * timePosition_ + quint64(sampleOffsets_[size_t(j)]), cur, outputBytes_);
        first_ = false;
        current_ = 1 - current_;
      }
    }
  }
  return true;
}

void XRNTrWaveConverterLive::AppendData(const void* data, qint64 length) {
  if (ignoreInput_ || !data || length <= 0) return;
  const uchar* bytes = static_cast<const uchar*>(data);
  const qint64 unit = layouts_[0].recordBytes;
  const quint64 before = timePosition_;
  qint64 p = 0;
  bool zeroBlock = false;
  while (!zeroBlock) {
    const uchar* record = nullptr;
    if (heldScratch_ == 0) {
      if (length - p < unit) break;
      record = bytes + p;
      p += unit;
      // The 64-bit reads of a record's last word reach 4 bytes past it.
      if (length - p < 8) {
        std::memcpy(scratch_.data(), record, size_t(unit));
        record = scratch_.data();
      }
    } else {
      const qint64 missing = unit - heldScratch_;
      if (length < missing) {
        std::memcpy(scratch_.data() + heldScratch_, bytes, size_t(length));
        heldScratch_ += length;
        p = length;
        break;
      }
      std::memcpy(scratch_.data() + heldScratch_, bytes, size_t(missing));
      p = missing;
      heldScratch_ = 0;
      record = scratch_.data();
    }
    if (!DecodeUnit(record)) {
      heldScratch_ = 0;
      zeroBlock = true;
    }
  }
  if (!zeroBlock && heldScratch_ == 0 && p < length) {
    std::memcpy(scratch_.data(), bytes + p, size_t(length - p));
    heldScratch_ = length - p;
  }
  // The last sample appended sits in the buffer that is not current.
  if (PendingCount() == 0 && timePosition_ != before && appendedAny_)
    AppendRecord(psPerTick_ * timePosition_, output_[1 - current_].data(), outputBytes_);
}

void XRNTrWaveConverterLive::FlushLastSample() {
  if (first_ || !appendedAny_) return;
  const quint64 t = psPerTick_ * timePosition_;
  if (t == lastAppendedTime_) return;
  AppendRecord(t, output_[1 - current_].data(), outputBytes_);
}
