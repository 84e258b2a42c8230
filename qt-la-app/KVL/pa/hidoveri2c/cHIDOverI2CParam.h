#pragma once

#include "pa/framework/cProtocolParam.h"

#include <QtGlobal>

// The HID over I2C module's settings: a 432-byte record (the common header,
// then channels, address mode and two words of the trigger format), the
// capture-trigger block built from it and the LA decoder record of a
// converted capture.
class cHIDOverI2CParam : public cProtocolParam {
 public:
  static constexpr int kRecordBytes = 432;
  static constexpr int kProtocolId = 660;
  static constexpr int kTriggerBlockBytes = 540;
  static constexpr int kTriggerBufferBytes = 548;

  enum Offset {
    kExtPortAt = 8,
    kChannelMask16At = 30,
    kChannelMaskHighAt = 40,
    kWordAAt = 408,
    kSclAt = 412,
    kSdaAt = 416,
    kAddressModeAt = 420,
    kWordBAt = 424,
    kLastRowTenBitAt = 428,
  };

  cHIDOverI2CParam();

  bool SetParam(const void* record) override;
  bool MakeLALabels(char* buffer, int length) override;
  int MakeLADecoders(PAProtocolContext* context, void* out, int length, const QString* name1,
                     const QString* name2) override;
  void SetDefaults();
  // The trigger buffer: 8 zero bytes, then the 540-byte block.
  void BuildTrigger(quint8 out[kTriggerBufferBytes]);

  quint8* Record() { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);
  int AddressMode() const { return Int(kAddressModeAt); }
  bool ExtPort() const { return record_[kExtPortAt] != 0; }
  int Scl() const { return Int(kSclAt); }
  int Sda() const { return Int(kSdaAt); }

 private:
  quint8 storage_[kRecordBytes] = {};
  quint8 trigger_[kTriggerBlockBytes] = {};
};
