#pragma once

#include "pa/framework/cProtocolParam.h"
#include "pa/i3c/I3CSettingsRecord.h"

#include <QString>
#include <QVector>

// The I3C settings: the settings record with its defaults, the LA decoder
// record handed out when a capture becomes an LA page, and the user's
// static-address file that marks legacy I2C targets.
class cI3CParam : public cProtocolParam {
 public:
  static constexpr int kProgramBytes = 308;
  static constexpr int kTriggerKind = 9;
  static constexpr const char* kStaticAddressFile = "I3C_CustomStaticAddr.bin";
  static constexpr quint64 kRates[3] = {4000000, 10000000, 200000000};

  cI3CParam();
  ~cI3CParam() override;

  // Null restores the defaults.
  bool SetParam(const void* record) override;
  bool MakeLALabels(char* buffer, int length) override;
  int MakeLADecoders(PAProtocolContext* context, void* out, int length, const QString* name1,
                     const QString* name2) override;

  // The capture program of the settings into out; the trigger compiler's
  // length, negated while the packet trigger is off (0 when it failed).
  int BuildTrigger(quint8 out[kProgramBytes]);

  void SetDefaults();
  quint8* Record() { return record_; }
  const quint8* Record() const { return record_; }
  qint32 Int(int at) const;
  void SetInt(int at, qint32 value);

  // The static-address file of the PA work folder: the addresses 8..119 it
  // holds, in file order, at most limit of them (negative: all).
  static QVector<int> ReadStaticAddresses(const QString& path, int limit);
  static QString StaticAddressPath();

 private:
  quint8 storage_[I3CSettingsRecord::kBytes] = {};
};
