#pragma once

#include <QByteArray>

#include <cstdint>

// Rebuilds H.264 access units as an Annex-B byte stream (00 00 00 01 before
// every NAL unit) from RFC 6184 payloads: single NAL units, STAP-A and FU-A.
class H264FrameAssembler {
 public:
  bool Push(const QByteArray& payload, bool marker, int sequence, QByteArray& frame, int32_t& dropped);
  // Unfinished bytes or fragment at the end of a capture.
  bool holds_partial() const { return !bytes_.isEmpty() || in_fu_; }

 private:
  QByteArray bytes_;
  bool in_fu_ = false;
  bool damaged_ = false;
  int last_sequence_ = -1;
};
