#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVector>

#include <cstdint>

// One captured frame as the media export receives it.
struct EthernetMediaPacket {
  QString dst;
  QString src;
  uint16_t ethertype = 0;
  QByteArray data;  // the bytes after the EtherType
  int64_t time_ps = 0;
};

// One AVTP media stream found in a capture: an AAF audio stream (its samples
// concatenated) or a CVF video stream (its complete frames concatenated).
// The format fields are those of the stream's first packet.
struct AvtpMediaStream {
  uint64_t stream_id = 0;
  bool audio = false;
  uint8_t aaf_format = 0;
  uint8_t aaf_nsr = 0;
  uint16_t aaf_channels = 0;
  uint8_t aaf_bit_depth = 0;
  uint16_t aaf_stream_data_length = 0;
  uint8_t cvf_format = 0;
  uint8_t cvf_format_subtype = 0;  // 0 MJPEG, 1 H.264, 2 JPEG2000
  bool cvf_marker = false;
  uint16_t cvf_stream_data_length = 0;
  QByteArray payload;
  QVector<int32_t> frame_offsets;  // video: where each frame starts in payload
  int32_t packet_count = 0;
  int32_t dropped_frames = 0;
  int64_t first_packet_time_ps = 0;
  QVector<int64_t> frame_times_ps;  // video: the packet time that completed each frame

  // Frame `index`'s bytes; empty outside the frame list.
  QByteArray FrameBytes(int index) const;

  // The picture size of a video stream: from the first H.264 sequence
  // parameter set in the first 4 MiB, or from the image header of frame 0
  // for other formats. (0, 0) when no size is found.
  QSize DetectVideoSize() const;

  // A stream stops growing before its payload and 32-bit frame offsets
  // would pass 2 GiB; later frames count as dropped and audio ends there.
  static constexpr int64_t kMaxPayload = (int64_t(1) << 31) - (int64_t(1) << 20);
};
