#include "pa/pmbus/cPMBusParam.h"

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
constexpr qint32 kMaxTimeoutNs = 67108860;

}  // namespace

cPMBusParam::cPMBusParam() : cProtocolParam(storage_) {
  SetDefaults();
  trigProgram = new PATrigProgram(kTriggerKind);
}

cPMBusParam::~cPMBusParam() { delete trigProgram; }

qint32 cPMBusParam::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cPMBusParam::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

void cPMBusParam::SetDefaults() {
  const qint32 id = Int(kProtocolIdAt);
  InitParamRecord(record_, kRecordBytes, true);
  SetInt(kProtocolIdAt, id > 0 ? id : kProtocolId);
  record_[kExtPortAt] = 1;
  record_[kLaModeAt] = 1;
  qToLittleEndian<quint16>(0xC000, record_ + kExtPortMaskAt);
  SetInt(kSclAt, 14);
  SetInt(kSdaAt, 15);
  SetSampleRate(50000000);
  qToLittleEndian<quint16>(1600, record_ + kThresholdAt);
  qToLittleEndian<quint16>(1600, record_ + kThreshold2At);
  SetInt(kFixedFiveAt, 5);
  SetInt(kAddressModeAt, 0);
  SetInt(kPecAt, 0);
  // Taken as one period until the settings page is first accepted.
  SetInt(kSamplePeriodAt, 0);
}

bool cPMBusParam::SetParam(const void* recordArea) {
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

void cPMBusParam::Normalize() {
  quint8* r = record_;
  if (quint32(Int(kAddressModeAt)) > 1) SetInt(kAddressModeAt, 0);
  SetInt(kPecAt, Int(kPecAt) ? 1 : 0);
  for (int at : {int(kExtPortAt), int(kStretchingAt), int(kStretchDetectAt), int(kTimeoutCheckAt),
                 int(kViolationCheckAt)})
    ForceFlag(r, at);
  if (GetSampleRate() == 0) qToLittleEndian<quint64>(50000000, r + kSampleRateAt);
  if (Int(kFixedFiveAt) < 1 || Int(kFixedFiveAt) > 5) SetInt(kFixedFiveAt, 5);
  SetInt(kTimeoutNsAt, std::clamp(Int(kTimeoutNsAt), 0, kMaxTimeoutNs));
  if (Int(kSamplePeriodAt) < 0) SetInt(kSamplePeriodAt, 0);
  if (quint32(Int(kSclAt)) > 127) SetInt(kSclAt, 14);
  if (quint32(Int(kSdaAt)) > 127) SetInt(kSdaAt, 15);
}

quint32 cPMBusParam::ProgramOptionWord() const {
  quint32 word = 0;
  const bool violation = record_[kViolationCheckAt] != 0;
  const bool timeout = record_[kTimeoutCheckAt] != 0;
  const bool detect = record_[kStretchDetectAt] != 0;
  if (violation) word |= (1u << 3) | (1u << 7);
  if (timeout) word |= (1u << 4) | (1u << 6);
  if (detect) word |= (1u << 5) | (1u << 7);
  const qint32 period = Int(kSamplePeriodAt) <= 0 ? 1 : Int(kSamplePeriodAt);
  const quint32 periods = quint32(std::max(0, Int(kTimeoutNsAt)) / period);
  word |= (periods & 0xFFFFFFu) << 8;
  return word;
}

int cPMBusParam::BuildProgram(quint8 out[kProgramBytes]) {
  Normalize();
  std::memset(program_, 0, sizeof program_);
  quint8 header[kHeaderPayloadBytes] = {};
  qToLittleEndian(ProgramOptionWord(), header + 3);
  const quint8 conditions[kConditionBytes] = {};
  const quint8 channels[2] = {quint8(ExtPort() ? 14 : Scl()), quint8(ExtPort() ? 15 : Sda())};
  const int n = trigProgram->Build(program_, kProgramBytes, channels, 2, header, conditions, 0,
                                   (record_[kOptionBitsAt] & 1) != 0);
  if (n < 1 || n > kProgramBytes) return 0;
  std::memcpy(out, program_, kProgramBytes);
  return n;
}

bool cPMBusParam::MakeLALabels(char* buffer, int length) {
  if (!buffer || length < 2) return false;
  Normalize();
  return MakeOneCharText(buffer, record_[kExtPortAt]);
}

int cPMBusParam::MakeLADecoders(PAProtocolContext*, void* out, int length, const QString* name1,
                                const QString*) {
  Normalize();
  PALaDecoderRecord d;
  d.Zero();
  d.SetByte(PALaDecoderRecord::kInUseAt, 1);
  d.SetWord32(PALaDecoderRecord::kKindAt, 0x13210u);
  d.SetWord32(PALaDecoderRecord::kParam2At, 0xBAC65u);
  d.SetByte(PALaDecoderRecord::kFlagAt, 1);
  d.SetWord16(PALaDecoderRecord::kVariantAt, quint16(1 | (Pec() ? 2 : 0) | (AddressMode() != 0 ? 4 : 0)));
  d.SetSlot(0, ExtPort() ? 9 : Scl());
  d.SetSlot(1, ExtPort() ? 10 : Sda());
  d.SetWord16(PALaDecoderRecord::kSignalCountAt, 2);
  // The framework hands the bus-name buffer through a const pointer.
  if (name1) *const_cast<QString*>(name1) = QStringLiteral("PMBus");
  if (!out || length < PALaDecoderRecord::kBytes) return 0;
  std::memcpy(out, d.bytes, PALaDecoderRecord::kBytes);
  return 1;
}
