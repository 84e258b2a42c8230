#include "la/files/LawRunDecoder.h"

#include <QtEndian>

#include "device/wfm/WfmDataStore.h"

namespace {

quint64 Word64(const uchar* p) { return qFromLittleEndian<quint64>(p); }
quint32 Word32(const uchar* p) { return qFromLittleEndian<quint32>(p); }

quint64 Bits(quint64 w, int first, int count) {
  return count >= 64 ? w >> first : (w >> first) & ((quint64(1) << count) - 1);
}

quint64 SaturatingMul(quint64 a, quint64 b) {
  quint64 r = 0;
  return __builtin_mul_overflow(a, b, &r) ? ~quint64(0) : r;
}

quint64 SaturatingAdd(quint64 a, quint64 b) { return a + b < a ? ~quint64(0) : a + b; }

// An extension word of encodings 4 and 5 carries its tag in bits 34 and 35.
int Tag(quint64 w) { return int(Bits(w, 34, 2)); }

}  // namespace

void LawRunDecoder::Append(quint64 time, quint64 value) {
  uchar bytes[8];
  qToLittleEndian(value, bytes);
  store_->AppendSample(time, bytes, 8);
}

void LawRunDecoder::Begin(quint64 value) {
  Append(0, value);
  last_ = value;
  started_ = true;
}

void LawRunDecoder::Run(quint64 value, quint64 clocks) {
  if (!started_) Begin(value);
  if (value != last_) {
    const quint64 at = time_ >= origin_ ? time_ - origin_ : 0;
    // The store keeps a record only when its time advances.
    if (store_->Count() == 0 || at > store_->lastTimeStamp) Append(at, value);
    last_ = value;
  }
  time_ = SaturatingAdd(time_, SaturatingMul(clocks, clockPs_));
}

void LawRunDecoder::Finish() {
  if (!started_) return;
  const quint64 at = time_ >= origin_ ? time_ - origin_ : 0;
  if (at > store_->lastTimeStamp) Append(at, last_);
}

void LawRunDecoder::DecodePackedSamples(const uchar* data, qint64 length, int dataWidth, int sampleWidth) {
  if (sampleWidth < 1 || sampleWidth > 64 || dataWidth < sampleWidth || dataWidth > 64) return;
  const int perWord = dataWidth / sampleWidth;
  for (qint64 w = 0; w + 8 <= length; w += 8) {
    const quint64 word = Word64(data + w);
    for (int k = 0; k < perWord; ++k) Run(Bits(word, k * sampleWidth, sampleWidth), 1);
  }
  Finish();
}

void LawRunDecoder::DecodeRuns36(const uchar* data, qint64 length) {
  qint64 pos = 0;
  while (length - pos >= 16) {
    const quint64 w0 = Word64(data + pos), w1 = Word64(data + pos + 8);
    if (!Bits(w0, 34, 1) || Bits(w1, 34, 1)) break;
    const quint64 value = Bits(w0, 0, 16) | Bits(w1, 0, 20) << 16;
    quint64 count = Bits(w0, 16, 18) | Bits(w1, 20, 14) << 18;
    pos += 16;
    if (Bits(w1, 35, 1)) {
      if (length - pos < 8) break;
      count |= Bits(Word64(data + pos), 0, 27) << 32;
      pos += 8;
    }
    Run(value, count + 1);
  }
  Finish();
}

void LawRunDecoder::DecodeRuns8(const uchar* data, qint64 length) {
  if (length < 8) return;
  const qint64 units = length / 4;
  qint64 i = 0;
  auto belongs = [&](qint64 k) { return k < units && Bits(Word32(data + 4 * k), 17, 1); };
  while (i < units) {
    const quint32 u0 = Word32(data + 4 * i);
    if (Bits(u0, 17, 1)) break;
    const quint64 value = Bits(u0, 0, 8);
    quint64 count = Bits(u0, 8, 8);
    ++i;
    // Units 1 to 3 each carry 16 more count bits while they belong.
    for (int shift = 8; shift <= 40 && belongs(i); shift += 16) {
      const quint32 u = Word32(data + 4 * i);
      count |= quint64(Bits(u, 0, 16)) << shift;
      ++i;
      if (!Bits(u, 16, 1)) break;
    }
    Run(value, count + 1);
  }
  Finish();
}

void LawRunDecoder::DecodeRuns32(const uchar* data, qint64 length) {
  qint64 pos = 0;
  while (length - pos >= 8) {
    const quint64 w0 = Word64(data + pos);
    if (Bits(w0, 35, 1)) break;
    const quint64 value = Bits(w0, 0, 32);
    quint64 count = Bits(w0, 32, 2);
    qint64 used = 8;
    if (length - pos >= 16 && Tag(Word64(data + pos + 8)) == 2) {
      count |= Bits(Word64(data + pos + 8), 0, 34) << 2;
      used = 16;
      if (length - pos >= 24 && Tag(Word64(data + pos + 16)) == 3) {
        count |= Bits(Word64(data + pos + 16), 0, 25) << 36;
        used = 24;
      }
    }
    pos += used;
    Run(value, count + 1);
  }
  Finish();
}

void LawRunDecoder::DecodePairedRuns16(const uchar* data, qint64 length) {
  qint64 pos = 0;
  bool first = true;
  while (length - pos >= 8) {
    const quint64 w0 = Word64(data + pos);
    const quint64 a = Bits(w0, 0, 16);
    const quint64 k = Bits(w0, 32, 2);
    quint64 aClocks = 0;
    bool hasB = false;
    quint64 b = 0;
    if (length - pos >= 16 && Tag(Word64(data + pos + 8)) == 2) {
      quint64 high = 0;
      qint64 used = 16;
      const quint64 w1 = Bits(Word64(data + pos + 8), 0, 34);
      if (length - pos >= 24 && Tag(Word64(data + pos + 16)) == 3) {
        high = Bits(Word64(data + pos + 16), 0, 24);
        used = 24;
      }
      const quint64 units = SaturatingAdd(SaturatingMul(high, quint64(1) << 34), w1);
      aClocks = SaturatingAdd(SaturatingMul(SaturatingAdd(SaturatingMul(units, 4), k), 2), 2);
      pos += used;
    } else {
      aClocks = k == 0 ? 1 : 2 * k + 2;
      b = Bits(w0, 16, 16);
      hasB = b != a;
      pos += 8;
    }
    if (first) {
      Begin(a);
      origin_ = SaturatingMul(aClocks, clockPs_);
      first = false;
    }
    Run(a, aClocks);
    if (hasB) Run(b, 1);
  }
  Finish();
}
