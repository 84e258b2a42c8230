#pragma once

#include "dso/legacy/RsDialectDso.h"

// The first-generation driver of Rohde & Schwarz oscilloscopes (brand 7),
// over USB or LAN. The instrument is recognised by its order number; the
// series of its model (the kind) chooses the trigger and read-back
// commands.
class RSDso : public RsDialectDso {
 public:
  bool IsAcquisitionDone() override;
  int GetTriggerState() override;
  bool SetBandwidthLimit(int ch, bool on) override;
  bool SetTrigForStack(DsoArmSettings* settings) override;
  bool ReadWaveforms() override;

 protected:
  const DsoModelInfo* ModelTable() const override;
  int RecogniseIdentity(const QByteArray& identity) const override;
  QByteArray CouplingCommand(bool acCoupling) const override {
    return acCoupling ? ":CHANnel%d:COUPling AC\n" : ":CHANnel%d:COUPling DCLimit\n";
  }
  QByteArray TriggerPositionCommand() const override;
  int CentreCode() const override { return sampleMode4() ? 512 : 128; }

 private:
  // The RTM3000 rows: their codes are not shifted to a centre of 128.
  bool sampleMode4() const;
};
