#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VisaEndpoint.h"
#include "VisaLayer.h"

// One open instrument connection of the VISA-style library: writes go out as
// given, reads come from an input buffer so that a read may end at the line
// feed in the middle of what the line delivered and the next read goes on
// from there.
class VisaLink {
 public:
  virtual ~VisaLink() = default;

  // Opens endpoint; null with *status set when it cannot be reached.
  static std::unique_ptr<VisaLink> Open(const VisaEndpoint& endpoint, int openTimeoutMs, ViStatus* status);

  ViStatus Write(const ViByte* data, ViUInt32 count, ViUInt32* written, int timeoutMs);
  // Reads until count bytes (VI_SUCCESS_MAX_CNT), the termination character
  // when endAtTermChar (VI_SUCCESS), the time-out (VI_ERROR_TMO) or a lost
  // connection (VI_ERROR_CONN_LOST); *got counts the bytes stored.
  ViStatus Read(ViByte* buffer, ViUInt32 count, ViUInt32* got, int timeoutMs, bool endAtTermChar,
                ViByte termChar);
  // Drops buffered and pending input.
  void Clear();
  // Changes the rate of a serial line; other links refuse.
  virtual bool SetBaud(int) { return false; }

 protected:
  // At most size bytes within timeoutMs: the count, 0 on a time-out, -1 when
  // the connection is gone.
  virtual int ReceiveSome(ViByte* buffer, int size, int timeoutMs) = 0;
  // The count written within timeoutMs, -1 when the connection is gone.
  virtual int Send(const ViByte* data, int size, int timeoutMs) = 0;
  virtual void DiscardPending() = 0;

 private:
  bool endAsLineFeed_ = false;
  std::vector<ViByte> input_;
  size_t inputStart_ = 0;
  size_t inputEnd_ = 0;
};
