#include "pa/framework/cProtocolParam.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

template <typename T>
T Get(const quint8* record, int at) {
  return qFromLittleEndian<T>(record + at);
}

template <typename T>
void Put(quint8* record, int at, T value) {
  qToLittleEndian(value, record + at);
}

constexpr quint64 kMaxSampleRate = 2400000000ull;
constexpr quint64 kSerialClock = 200000000ull;

}  // namespace

cProtocolParam::~cProtocolParam() = default;

bool cProtocolParam::AttachGraph(QWidget* graph) {
  Q_UNUSED(graph);
  return false;
}

void cProtocolParam::AppendRecordByte(int value, quint8* buffer) {
  if (buffer) {
    byteCount = 0;
    byteBuffer = buffer;
  }
  if (!byteBuffer) return;
  byteBuffer[byteCount++] = quint8(value);
}

int cProtocolParam::InitParamRecord(void* recordArea, int size, bool reset) {
  if (!recordArea || size < kHeaderBytes) return 0;
  quint8* record = static_cast<quint8*>(recordArea);
  if (reset) {
    const qint32 id = Get<qint32>(record, kProtocolIdAt);
    std::memset(record, 0, size_t(size));
    Put<qint32>(record, kProtocolIdAt, id);
  }
  Put<qint32>(record, kSizeAt, size);
  record[kVersionAt] = kLayoutVersion;
  Put<quint64>(record, kChannelMaskAt, ~0ull);
  Put<quint64>(record, 40, ~0ull);
  record[kFlagsAt] = quint8((record[kFlagsAt] & 0xF0) | 0x01);
  record[268] = 1;
  Put<quint16>(record, kLayoutTagAt, kLayoutTag);
  Put<quint16>(record, kHeaderLengthAt, kHeaderBytes);
  struct Default {
    int at;
    qint32 value;
  };
  static const Default defaults[] = {{276, 0},  {284, 1}, {288, 0}, {292, 0},       {296, 50}, {300, 0},
                                     {304, 50}, {312, 0}, {316, 0}, {320, 1000000}, {324, 0},  {328, 1},
                                     {332, 0},  {336, 0}, {340, 0}, {344, 50},      {348, 50}, {352, 1}};
  for (const Default& d : defaults) {
    // Bytes 284, 292, 300, 312, 328, 332, 340 are single flags.
    if (d.at == 284 || d.at == 292 || d.at == 300 || d.at == 312 || d.at == 328 || d.at == 332 || d.at == 340)
      record[d.at] = quint8(d.value);
    else
      Put<qint32>(record, d.at, d.value);
  }
  return 0;
}

int cProtocolParam::RecordSize() const { return record_ ? Get<qint32>(record_, kSizeAt) : 0; }

bool cProtocolParam::SetParam(const void* recordArea) {
  if (!recordArea || !record_) return false;
  const quint8* rec = static_cast<const quint8*>(recordArea);
  const qint32 size = Get<qint32>(rec, kSizeAt);
  const int current = RecordSize();
  if (size <= 0 || size > current) return false;
  if (size == current) {
    std::memcpy(record_, rec, size_t(size));
    return true;
  }
  // Only the bytes the record's own size vouches for are read, and nothing
  // lands past the current record.
  const bool tagged = size >= kHeaderLengthAt + 2 && Get<quint16>(rec, kLayoutTagAt) == kLayoutTag;
  int headerBytes = 0;
  if (tagged) {
    headerBytes = Get<quint16>(rec, kHeaderLengthAt);
    if (headerBytes > size || headerBytes > kHeaderBytes) return false;
  } else if (size > kVersionAt && rec[kVersionAt] == kLayoutVersion) {
    headerBytes = size;  // today's layout, only shorter: copied whole
  } else {
    headerBytes = std::min(size, int(kLegacyHeaderBytes));
  }
  InitParamRecord(record_, current, true);
  std::memcpy(record_, rec, size_t(headerBytes));
  if (headerBytes < size) {
    const int rest = std::min(size - headerBytes, current - kHeaderBytes);
    if (rest > 0) std::memcpy(record_ + kHeaderBytes, rec + headerBytes, size_t(rest));
  }
  InitParamRecord(record_, current, false);
  return true;
}

int cProtocolParam::GetParam(void* buffer, int length) const {
  if (!buffer || length <= 0) return 0;
  const int n = std::min(length, RecordSize());
  if (n <= 0) return 0;
  std::memcpy(buffer, record_, size_t(n));
  return n;
}

quint64 cProtocolParam::GetSampleRate() const { return record_ ? Get<quint64>(record_, kSampleRateAt) : 0; }

quint64 cProtocolParam::SetSampleRate(quint64 rate) {
  static const quint64 supported[] = {
      4800000000ull, 4000000000ull, 2400000000ull, 2000000000ull, 1000000000ull, 500000000, 250000000,
      200000000,     100000000,     50000000,      20000000,      10000000,      5000000,   2000000,
      1000000,       500000,        200000,        100000,        50000,         20000,     10000};
  rate = std::min(rate, kMaxSampleRate);
  quint64 chosen = 0;
  for (quint64 s : supported) {
    if (s >= rate) chosen = s;
  }
  if (rate < 10000) chosen = 0;
  if (record_) Put<quint64>(record_, kSampleRateAt, chosen ? chosen : rate);
  return chosen;
}

void cProtocolParam::GetHighRateMode(quint8* out, bool allow) const {
  if (!out) return;
  *out = (allow && GetSampleRate() >= 2000000000ull) ? 2 : 0;
}

quint32 cProtocolParam::GetRateDivider() const { return record_ ? Get<quint32>(record_, kRateDividerAt) : 0; }

void cProtocolParam::SetRateDivider(int divider) {
  if (record_) Put<quint32>(record_, kRateDividerAt, quint32(divider));
}

quint64 cProtocolParam::GetEffectiveRate() const {
  const quint64 rate = GetSampleRate();
  const quint64 divider = GetRateDivider();
  if (divider == 0 || rate == 0) return 0;
  // Above 200 MHz the clock is not divided at all.
  const quint64 steps = std::max<quint64>(1, kSerialClock / rate);
  return kSerialClock / steps / divider;
}

bool cProtocolParam::MakeOneCharText(char* out, int value) {
  if (!out) return false;
  out[0] = char(value);
  out[1] = '\0';
  return true;
}

quint32 SampleRateForBitRate(quint64 bitRate) {
  if (bitRate > 1013760) return 100000000;
  if (bitRate > 506880) return 50000000;
  if (bitRate > 253440) return 20000000;
  if (bitRate > 126720) return 10000000;
  if (bitRate > 84480) return 5000000;
  return 1000000;
}

bool SD30HighRateAllowed() { return true; }

quint64 SD30ClampRate(quint64 rate) { return rate; }
