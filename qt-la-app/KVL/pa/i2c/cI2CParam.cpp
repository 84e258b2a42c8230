#include "pa/i2c/cI2CParam.h"

#include "pa/capture/PALaDecoderRecord.h"
#include "pa/framework/PATrigProgram.h"
#include "pa/i2c/I2CBusTables.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

void ForceFlag(quint8* record, int at) { record[at] = record[at] != 0 ? 1 : 0; }

}  // namespace

cI2CParam::cI2CParam() : cProtocolParam(storage_) {
  trigProgram = new PATrigProgram(kTriggerKind);
  SetDefaults();
}

cI2CParam::~cI2CParam() { delete trigProgram; }

qint32 cI2CParam::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cI2CParam::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

void cI2CParam::SetDefaults() {
  InitParamRecord(record_, kRecordBytes, true);
  record_[kLaModeAt] = 1;
  SetInt(kSclAt, 0);
  SetInt(kSdaAt, 1);
  qToLittleEndian<quint16>(0x0FFF, record_ + kChannelMask16At);
  SetSampleRate(50000000);
  qToLittleEndian<quint16>(1600, record_ + kThresholdAt);
  qToLittleEndian<quint16>(1600, record_ + kThreshold2At);
  SetInt(kWordAAt, 5);
  SetInt(kAddressModeAt, 0);
  SetInt(kWordBAt, 4);
  SetInt(kRateIndexAt, 2);
  record_[kColumnSetAt] = kLayoutRevision;
  Validate();
}

bool cI2CParam::SetParam(const void* recordArea) {
  if (!recordArea) {
    SetDefaults();
    return true;
  }
  const quint8* rec = static_cast<const quint8*>(recordArea);
  const qint32 size = qFromLittleEndian<qint32>(rec);
  if (size <= 0 || size > kRecordBytes) return false;
  if (size >= 274 && qFromLittleEndian<quint16>(rec + kLayoutTagAt) == kLayoutTag) {
    const int header = qFromLittleEndian<quint16>(rec + kHeaderLengthAt);
    if (header < 274 || header > kHeaderBytes || header > size || size - header > 56) return false;
  } else {
    // The older layout with a 64-byte common header.
    if (size < kLegacyHeaderBytes) return false;
    if (rec[kVersionAt] != kLayoutVersion && size - kLegacyHeaderBytes > 56) return false;
  }
  if (!cProtocolParam::SetParam(recordArea)) return false;
  Validate();
  return true;
}

void cI2CParam::Validate() {
  quint8* r = record_;
  if (Int(kAddressModeAt) != 0 && Int(kAddressModeAt) != 1) SetInt(kAddressModeAt, 0);
  if (Int(kWordBAt) > 4) SetInt(kWordBAt, 4);
  if (Int(kRateIndexAt) < 0 || Int(kRateIndexAt) > 5) SetInt(kRateIndexAt, 2);
  if (GetSampleRate() == 0) qToLittleEndian<quint64>(quint64(kRates[Int(kRateIndexAt)]), r + kSampleRateAt);
  if (Int(kWordAAt) < 1 || Int(kWordAAt) > 5) SetInt(kWordAAt, 5);
  if (Int(kTimeoutNsAt) < 0) SetInt(kTimeoutNsAt, 0);
  for (int at : {int(kClockStretchingAt), int(kStretchCheckAt), int(kTimeoutCheckAt), int(kViolationCheckAt),
                 int(kFlagAt), int(kExtPortAt)})
    ForceFlag(r, at);
  // The common header's fields that this module keeps in range.
  if (qFromLittleEndian<quint32>(r + 276) > 2) qToLittleEndian<quint32>(0, r + 276);
  for (int at : {284, 292, 300, 312, 328, 332, 340}) ForceFlag(r, at);
  struct Clamp {
    int at;
    qint32 low;
    qint32 high;
  };
  static const Clamp kClamps[] = {{288, 0, 100000}, {296, 1, 100},          {304, 1, 100}, {308, 0, 100},
                                  {316, 0, 2},      {320, 10000, 50000000}, {324, 0, 5},   {336, 0, 100000},
                                  {344, 1, 100},    {348, 0, 100},          {352, 0, 1},   {392, 0, 2},
                                  {396, 1, 300}};
  for (const Clamp& c : kClamps) SetInt(c.at, std::clamp(Int(c.at), c.low, c.high));
  if (quint32(Int(kSclAt)) > 127) SetInt(kSclAt, 0);
  if (quint32(Int(kSdaAt)) > 127) SetInt(kSdaAt, 1);
}

void cI2CParam::MakeClauseHeader(quint8 header[kClauseHeaderBytes]) const {
  std::memset(header, 0, kClauseHeaderBytes);
  quint8 bits = 0;
  if (record_[kStretchCheckAt]) bits |= 0xA0;
  if (record_[kTimeoutCheckAt]) bits |= 0x50;
  if (record_[kViolationCheckAt]) bits |= 0x88;
  header[3] = bits;
  // The time-out in periods of the sample rate, whether or not it is checked.
  const qint64 period = MinPeriodFromRate(qint64(GetSampleRate()));
  qint64 count = period > 0 ? Int(kTimeoutNsAt) / period : 0;
  count = std::clamp<qint64>(count, 1, 0xFFFFFF);
  header[4] = quint8(count);
  header[5] = quint8(count >> 8);
  header[6] = quint8(count >> 16);
}

int cI2CParam::BuildProgram(quint8 out[kProgramBytes]) {
  Validate();
  quint8 header[kClauseHeaderBytes];
  MakeClauseHeader(header);
  quint8 body[kClauseBodyBytes] = {};
  std::memset(program_, 0, sizeof program_);
  const quint8 channels[2] = {quint8(ExtPort() ? 14 : Scl()), quint8(ExtPort() ? 15 : Sda())};
  const int n = trigProgram->Build(program_, kProgramBytes, channels, 2, header, body, 0,
                                   (record_[kOptionBitsAt] & 1) != 0);
  if (n < 1 || n > kProgramBytes) return 0;
  std::memcpy(out, program_, kProgramBytes);
  return n;
}

bool cI2CParam::MakeLALabels(char* buffer, int length) {
  if (!buffer || length < 2) return false;
  buffer[0] = char(record_[kExtPortAt]);
  buffer[1] = 0;
  return true;
}

int cI2CParam::MakeLADecoders(PAProtocolContext*, void* out, int length, const QString* name1,
                              const QString*) {
  PALaDecoderRecord d;
  d.Zero();
  d.SetByte(PALaDecoderRecord::kInUseAt, 1);
  const int mode = AddressMode();
  const quint32 modeBits = mode == 1 ? 0x40000000u : (mode == 2 ? 0x20000000u : 0x80000000u);
  d.SetWord32(PALaDecoderRecord::kParam1At, modeBits | 0xE00u);
  d.SetWord32(PALaDecoderRecord::kKindAt, 0xAB8CF645u);
  d.SetWord32(PALaDecoderRecord::kParam2At, 17);
  d.SetByte(PALaDecoderRecord::kFlagAt, 1);
  d.SetWord16(PALaDecoderRecord::kVariantAt, 1);
  d.SetSlot(0, ExtPort() ? 9 : Scl());
  d.SetSlot(1, ExtPort() ? 10 : Sda());
  d.SetWord16(PALaDecoderRecord::kSignalCountAt, 2);
  // The framework hands the bus-name buffer through a const pointer.
  if (name1) *const_cast<QString*>(name1) = QStringLiteral("I2C");
  if (!out || length < PALaDecoderRecord::kBytes) return 0;
  std::memcpy(out, d.bytes, PALaDecoderRecord::kBytes);
  return 1;
}
