#include "pa/smbus/cSMBusParam.h"

#include "pa/capture/PALaDecoderRecord.h"
#include "pa/framework/PATrigProgram.h"
#include "pa/i2c/I2CBusTables.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

void ForceFlag(quint8* record, int at) { record[at] = record[at] != 0 ? 1 : 0; }

constexpr int kHeaderPayloadBytes = 26;
constexpr int kConditionBytes = 18;

}  // namespace

cSMBusParam::cSMBusParam() : cProtocolParam(storage_) {
  SetDefaults();
  trigProgram = new PATrigProgram(kTriggerKind);
}

cSMBusParam::~cSMBusParam() { delete trigProgram; }

qint32 cSMBusParam::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cSMBusParam::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

void cSMBusParam::SetDefaults() {
  InitParamRecord(record_, kRecordBytes, true);
  record_[kLaModeAt] = 1;
  qToLittleEndian<quint16>(1600, record_ + kThresholdAt);
  qToLittleEndian<quint16>(1600, record_ + kThreshold2At);
  qToLittleEndian<quint64>(~quint64(0), record_ + kChannelMaskAt);
  qToLittleEndian<quint64>(~quint64(0), record_ + kChannelMask2At);
  record_[kFlagsAt] = 1;
  SetSampleRate(50000000);
  SetInt(kFixedFiveAt, 5);
  SetInt(kSclAt, 0);
  SetInt(kSdaAt, 1);
  SetInt(kAddressModeAt, 0);
  SetInt(kPecAt, 0);
  SetInt(kSamplePeriodAt, 20);
  Normalize();
}

bool cSMBusParam::SetParam(const void* recordArea) {
  if (!recordArea) {
    SetDefaults();
    return true;
  }
  const quint8* rec = static_cast<const quint8*>(recordArea);
  const qint32 size = qFromLittleEndian<qint32>(rec);
  if (size < 1 || size > kRecordBytes) return false;
  if (size > 273 && qFromLittleEndian<quint16>(rec + kLayoutTagAt) == kLayoutTag) {
    const int header = qFromLittleEndian<quint16>(rec + kHeaderLengthAt);
    if (header < 274 || size < header || header > kHeaderBytes || size - header > 40) return false;
  } else {
    // The older layout with a 64-byte common header.
    if (size < kLegacyHeaderBytes) return false;
    if (rec[kVersionAt] != kLayoutVersion && size - kLegacyHeaderBytes > 40) return false;
  }
  if (!cProtocolParam::SetParam(recordArea)) return false;
  Normalize();
  return true;
}

void cSMBusParam::Normalize() {
  quint8* r = record_;
  if (quint32(Int(kAddressModeAt)) > 1) SetInt(kAddressModeAt, 0);
  SetInt(kPecAt, Int(kPecAt) ? 1 : 0);
  for (int at : {int(kExtPortAt), int(kStretchingAt), int(kStretchDetectAt), int(kTimeoutCheckAt),
                 int(kViolationCheckAt)})
    ForceFlag(r, at);
  if (GetSampleRate() == 0) qToLittleEndian<quint64>(50000000, r + kSampleRateAt);
  if (Int(kFixedFiveAt) < 1 || Int(kFixedFiveAt) > 5) SetInt(kFixedFiveAt, 5);
  if (Int(kTimeoutNsAt) < 0) SetInt(kTimeoutNsAt, 0);
  const qint64 period = MinPeriodFromRate(qint64(std::min<quint64>(GetSampleRate(), 0x7FFFFFFFFFFFFFFFull)));
  SetInt(kSamplePeriodAt, qint32(period < 2 ? 1 : period));
  if (quint32(Int(kSclAt)) > 127) SetInt(kSclAt, 0);
  if (quint32(Int(kSdaAt)) > 127) SetInt(kSdaAt, 1);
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
}

int cSMBusParam::BuildProgram(quint8 out[kProgramBytes]) {
  Normalize();
  std::memset(program_, 0, sizeof program_);
  quint8 header[kHeaderPayloadBytes] = {};
  quint32 word = 0;
  const bool violation = record_[kViolationCheckAt] != 0;
  const bool timeout = record_[kTimeoutCheckAt] != 0;
  const bool detect = record_[kStretchDetectAt] != 0;
  if (violation) word |= 1u << 3;
  if (timeout) word |= (1u << 4) | (1u << 6);
  if (detect) word |= 1u << 5;
  if (detect || violation) word |= 1u << 7;
  const qint32 period = std::max<qint32>(Int(kSamplePeriodAt), 1);
  const quint32 periods = quint32(Int(kTimeoutNsAt) / (period < 2 ? 1 : period));
  word |= (periods & 0xFFFFFFu) << 8;
  qToLittleEndian(word, header + 3);
  const quint8 conditions[kConditionBytes] = {};
  const quint8 channels[2] = {quint8(ExtPort() ? 14 : Scl()), quint8(ExtPort() ? 15 : Sda())};
  const int n = trigProgram->Build(program_, kProgramBytes, channels, 2, header, conditions, 0,
                                   (record_[kOptionBitsAt] & 1) != 0);
  if (n < 1 || n > kProgramBytes) return 0;
  std::memcpy(out, program_, kProgramBytes);
  return n;
}

bool cSMBusParam::MakeLALabels(char* buffer, int length) {
  if (!buffer || length < 2) return false;
  Normalize();
  return MakeOneCharText(buffer, record_[kExtPortAt]);
}

int cSMBusParam::MakeLADecoders(PAProtocolContext*, void* out, int length, const QString* name1,
                                const QString*) {
  Normalize();
  PALaDecoderRecord d;
  d.Zero();
  d.SetByte(PALaDecoderRecord::kInUseAt, 1);
  d.SetWord32(PALaDecoderRecord::kParam1At, AddressMode() == 1 ? 0x1000u : 0u);
  d.SetWord32(PALaDecoderRecord::kKindAt, 0x101BA5u);
  d.SetWord32(PALaDecoderRecord::kParam2At, 0x643DCu);
  d.SetByte(PALaDecoderRecord::kFlagAt, 1);
  d.SetWord16(PALaDecoderRecord::kVariantAt, quint16(0x1000 | (Pec() ? 4 : 0)));
  d.SetSlot(0, ExtPort() ? 9 : Scl());
  d.SetSlot(1, ExtPort() ? 10 : Sda());
  d.SetWord16(PALaDecoderRecord::kSignalCountAt, 2);
  // The framework hands the bus-name buffer through a const pointer.
  if (name1) *const_cast<QString*>(name1) = QStringLiteral("SMBus");
  if (!out || length < PALaDecoderRecord::kBytes) return 0;
  std::memcpy(out, d.bytes, PALaDecoderRecord::kBytes);
  return 1;
}
