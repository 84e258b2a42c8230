#pragma once

#include "dso/legacy/RsDialectDso.h"

// The first-generation driver of HAMEG oscilloscopes (brand 4), over USB or
// LAN in the Rohde & Schwarz SCPI dialect, recognised by model name.
class HAMEGDso : public RsDialectDso {
 public:
  bool IsAcquisitionDone() override;
  int GetTriggerState() override;
  bool SetTrigForStack(DsoArmSettings* settings) override;
  bool ReadWaveforms() override;

 protected:
  const DsoModelInfo* ModelTable() const override;
  QByteArray CouplingCommand(bool acCoupling) const override {
    return acCoupling ? ":CHANnel%d:COUPling ACLimit\n" : ":CHANnel%d:COUPling DCLimit\n";
  }
  QByteArray TriggerPositionCommand() const override { return ":TIMebase:HORizontal:POSition "; }

 private:
  double xIncrement_[kMaxChannels] = {};
  double xOrigin_[kMaxChannels] = {};
  double resolution_[kMaxChannels] = {};
};
