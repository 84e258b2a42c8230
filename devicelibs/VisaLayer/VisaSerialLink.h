#pragma once

#include <memory>
#include <string>

#include "VisaLink.h"
#include "zqplatform/SerialPort.h"

// A VISA connection over a serial line (ASRL resources), 8N1 without flow
// control at the alias's rate.
class VisaSerialLink : public VisaLink {
 public:
  static std::unique_ptr<VisaLink> OpenLine(const std::string& path, int baud, ViStatus* status);
  bool SetBaud(int baud) override;

 protected:
  int ReceiveSome(ViByte* buffer, int size, int timeoutMs) override;
  int Send(const ViByte* data, int size, int timeoutMs) override;
  void DiscardPending() override;

 private:
  VisaSerialLink() = default;
  zqplatform::SerialPort port_;
  std::string path_;
};
