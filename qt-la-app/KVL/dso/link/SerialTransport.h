#pragma once

#include <QString>

#include "dso/link/IDsoTransport.h"
#include "zqplatform/SerialPort.h"

// The transport over a COM port driven directly (GW Instek): 38400 baud
// 8N1, no flow control, DTR and RTS off, a 1000 ms total read time-out.
// COM<n> is the device the COM port table names (DsoComPorts). Commands,
// replies and blocks go to the command log under "COM<n>". A long raw read
// checks the user's interrupt request between chunks, so that a large
// waveform at 38400 baud can be stopped.
class SerialTransport : public IDsoTransport {
 public:
  static constexpr int kBaud = 38400;
  static constexpr int kReadTimeoutMs = 1000;

  SerialTransport() = default;
  ~SerialTransport() override;

  bool Connect(const DsoConnectSettings& settings, IIdnMatcher* matcher) override;
  void Close() override;
  bool IsOpen() const override { return port_.IsOpen(); }
  bool Write(const char* command) override;
  int ReadReply(char* buffer, int size) override;
  int Query(const char* command, char* buffer, int size) override;
  int ReadRaw(char* buffer, int size) override;
  void Resync() override;
  int SetTimeout(int milliseconds) override;
  QString Address() const override { return IsOpen() ? address_ : QString(); }
  QString Identity() const override { return identity_; }
  int FailureKind() const override { return notFound_; }
  QString FailureText() const override;

  int PortNumber() const { return portNumber_; }

 private:
  bool openPort(int port);
  bool identify(int port, IIdnMatcher* matcher);
  QString source() const;

  zqplatform::SerialPort port_;
  int portNumber_ = 0;
  int readTimeoutMs_ = kReadTimeoutMs;
  QString address_;
  QString identity_;
  int notFound_ = 0;
};
