#pragma once

#include <functional>

#include "dso/link/ScpiDsoDevice.h"
#include "dso/link/SerialTransport.h"
#include "dso/link/VisaTransport.h"

// The generic SCPI device with the least a brand adds: identity by a text it
// contains, channels counted on "CH<n>:SCAle?" with the error queue, and no
// capture cycle of its own. Link chooses the COM port transport, or a VISA
// socket, where every command carries its line end itself.
class TestScpiDevice : public ScpiDsoDevice {
 public:
  enum Link { Visa, Serial, Socket };
  TestScpiDevice(int brand, const QString& identityPart, Link link = Visa)
      : ScpiDsoDevice(brand), identityPart_(identityPart), serial_(link == Serial), socket_(link == Socket) {}

  bool Matches(const QString& idn) override { return idn.contains(identityPart_, Qt::CaseInsensitive); }
  // Queries the simulator leaves unanswered end after 300 ms, not 5 s.
  IDsoTransport* CreateTransport() override {
    if (serial_) return new SerialTransport();
    auto* transport = new VisaTransport(Brand());
    transport->SetOpenTimeout(300);
    return transport;
  }
  bool ProbeInstrument() override {
    // Over the COM port and a socket every command carries its line end,
    // which the shared error-queue query does not.
    if (serial_)
      channels = CountChannels("CH%d:SCAle?\r\n");
    else if (socket_)
      channels = CountChannels("CH%d:SCAle?\n");
    else
      channels = CountChannelsVerified("CH%d:SCAle?");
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
  bool socket_;
};
