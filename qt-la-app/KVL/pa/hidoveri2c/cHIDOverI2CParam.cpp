#include "pa/hidoveri2c/cHIDOverI2CParam.h"

#include "pa/capture/PALaDecoderRecord.h"

#include <QString>
#include <QtEndian>

#include <cstring>

cHIDOverI2CParam::cHIDOverI2CParam() : cProtocolParam(storage_) { SetDefaults(); }

qint32 cHIDOverI2CParam::Int(int at) const { return qFromLittleEndian<qint32>(record_ + at); }

void cHIDOverI2CParam::SetInt(int at, qint32 value) { qToLittleEndian(value, record_ + at); }

void cHIDOverI2CParam::SetDefaults() {
  InitParamRecord(record_, kRecordBytes, true);
  record_[kExtPortAt] = 0;
  record_[kLaModeAt] = 1;
  record_[kFlagsAt] = quint8((record_[kFlagsAt] & ~0x0E) | 0x01);
  qToLittleEndian<quint64>(~0ull, record_ + kChannelMaskAt);
  qToLittleEndian<quint64>(~0ull, record_ + kChannelMaskHighAt);
  SetInt(kSclAt, 0);
  SetInt(kSdaAt, 1);
  SetSampleRate(50000000);
  qToLittleEndian<quint16>(1600, record_ + kThresholdAt);
  qToLittleEndian<quint16>(1600, record_ + kThreshold2At);
  SetInt(kWordAAt, 5);
  SetInt(kAddressModeAt, 0);
  SetInt(kWordBAt, 4);
}

bool cHIDOverI2CParam::SetParam(const void* record) {
  if (!record) {
    SetDefaults();
    return true;
  }
  return cProtocolParam::SetParam(record);
}

void cHIDOverI2CParam::BuildTrigger(quint8 out[kTriggerBufferBytes]) {
  std::memset(trigger_, 0, sizeof trigger_);
  AppendRecordByte(ExtPort() ? 14 : Scl(), trigger_);
  AppendRecordByte(ExtPort() ? 15 : Sda(), nullptr);
  trigger_[124] = 0;
  // The word is a shift count of the trigger format; a byte holds it.
  const int shift = Int(kWordAAt);
  trigger_[128] = quint8(shift >= 0 && shift < 8 ? 1u << shift : 0u);
  std::memset(out, 0, kTriggerBufferBytes);
  std::memcpy(out + 8, trigger_, sizeof trigger_);
}

bool cHIDOverI2CParam::MakeLALabels(char* buffer, int length) {
  if (!buffer || length < 2) return false;
  return MakeOneCharText(buffer, ExtPort() ? 1 : 0);
}

int cHIDOverI2CParam::MakeLADecoders(PAProtocolContext*, void* out, int length, const QString* name1,
                                     const QString*) {
  PALaDecoderRecord d;
  d.Zero();
  d.SetByte(PALaDecoderRecord::kInUseAt, 1);
  d.SetWord32(PALaDecoderRecord::kParam1At, 0);
  d.SetWord32(PALaDecoderRecord::kKindAt, 0x06ED3415u);
  const int mode = AddressMode();
  d.SetWord32(PALaDecoderRecord::kParam2At, mode == 1 ? 10 : (mode == 2 ? 12 : 9));
  d.SetByte(PALaDecoderRecord::kFlagAt, 1);
  d.SetWord16(PALaDecoderRecord::kVariantAt, 1);
  d.SetSlot(0, ExtPort() ? 9 : Scl());
  d.SetSlot(1, ExtPort() ? 10 : Sda());
  d.SetWord16(PALaDecoderRecord::kSignalCountAt, 2);
  // The framework hands the bus-name buffer through a const pointer.
  if (name1) *const_cast<QString*>(name1) = QStringLiteral("HIDoverI2C");
  if (!out || length < PALaDecoderRecord::kBytes) return 0;
  std::memcpy(out, d.bytes, PALaDecoderRecord::kBytes);
  return 1;
}
