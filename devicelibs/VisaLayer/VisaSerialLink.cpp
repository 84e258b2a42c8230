#include "VisaSerialLink.h"

std::unique_ptr<VisaLink> VisaSerialLink::OpenLine(const std::string& path, int baud, ViStatus* status) {
  std::unique_ptr<VisaSerialLink> link(new VisaSerialLink());
  if (!link->port_.Open(path, baud)) {
    *status = VI_ERROR_RSRC_NFOUND;
    return nullptr;
  }
  link->path_ = path;
  *status = VI_SUCCESS;
  return link;
}

bool VisaSerialLink::SetBaud(int baud) { return port_.Open(path_, baud); }

int VisaSerialLink::ReceiveSome(ViByte* buffer, int size, int timeoutMs) {
  return port_.ReadAvailable(buffer, size, timeoutMs);
}

int VisaSerialLink::Send(const ViByte* data, int size, int timeoutMs) {
  return port_.Write(data, size, timeoutMs);
}

void VisaSerialLink::DiscardPending() { port_.DiscardInput(); }
