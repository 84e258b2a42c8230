#pragma once

#include <QByteArray>

#include <cstdint>

// Rebuilds complete JPEG images from MJPEG payloads in the RTP payload
// format of RFC 2435: the JPEG header is made from the fragment header's
// type, size, restart interval and quantization tables.
class MjpegFrameAssembler {
 public:
  // True when `frame` received a complete image; a frame given up adds one
  // to `dropped`.
  bool Push(const QByteArray& payload, bool marker, QByteArray& frame, int32_t& dropped);
  bool in_frame() const { return in_frame_; }

 private:
  bool in_frame_ = false;
  int32_t collected_ = 0;
  uint8_t type_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint16_t restart_interval_ = 0;
  QByteArray tables_;
  QByteArray scan_;
};

// The JPEG header of an RFC 2435 frame; empty unless type is 0 or 1, the size
// is positive and the tables hold 128 bytes.
QByteArray BuildJpegHeader(uint8_t type, int32_t width, int32_t height, uint16_t restart_interval,
                           const QByteArray& tables);
// RFC 2435's luminance and chrominance tables scaled for quality Q (128 bytes).
QByteArray MakeJpegQuantTables(int q);
