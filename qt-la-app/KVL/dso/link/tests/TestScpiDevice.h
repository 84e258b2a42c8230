#pragma once

#include <functional>

#include "dso/link/ScpiDsoDevice.h"
#include "dso/link/SerialTransport.h"
#include "dso/link/VisaTransport.h"

// The generic SCPI device with the least a brand adds: identity by a text it
// contains, channels counted on "CH<n>:SCAle?" with the error queue, and no
// capture cycle of its own. serial chooses the COM port transport.
class TestScpiDevice : public ScpiDsoDevice {
 public:
  TestScpiDevice(int brand, const QString& identityPart, bool serial = false)
      : ScpiDsoDevice(brand), identityPart_(identityPart), serial_(serial) {}

  bool Matches(const QString& idn) override { return idn.contains(identityPart_, Qt::CaseInsensitive); }
  // Queries the simulator leaves unanswered end after 300 ms, not 5 s.
  IDsoTransport* CreateTransport() override {
    if (serial_) return new SerialTransport();
    auto* transport = new VisaTransport(Brand());
    transport->SetOpenTimeout(300);
    return transport;
  }
  bool ProbeInstrument() override {
    // Over the COM port every command carries its CR LF, which the shared
    // error-queue query does not.
    channels = serial_ ? CountChannels("CH%d:SCAle?\r\n") : CountChannelsVerified("CH%d:SCAle?");
    SetChannelCount(channels);
    return channels > 0;
  }
  bool UsesByteSamples() const override { return byteSamples; }
  bool SetupCapture(const DsoCaptureSetup&) override { return true; }
  int PollState() override { return State(); }
  bool Stop() override { return true; }
  bool ReadWaveforms(DsoWaveformSet&) override { return false; }

  int channels = 0;
  bool byteSamples = true;

 private:
  QString identityPart_;
  bool serial_;
};
