#pragma once

#include <memory>
#include <string>

#include "VisaLink.h"

// A VISA connection over a TCP socket (SOCKET resources and raw SCPI INSTR).
class VisaTcpLink : public VisaLink {
 public:
  ~VisaTcpLink() override;
  static std::unique_ptr<VisaLink> Connect(const std::string& host, int port, int timeoutMs,
                                           ViStatus* status);

 protected:
  int ReceiveSome(ViByte* buffer, int size, int timeoutMs) override;
  int Send(const ViByte* data, int size, int timeoutMs) override;
  void DiscardPending() override;

 private:
  explicit VisaTcpLink(int fd) : fd_(fd) {}
  int fd_;
};
