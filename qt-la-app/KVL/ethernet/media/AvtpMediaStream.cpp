#include "ethernet/media/AvtpMediaStream.h"

#include "ethernet/dissect/H264Sps.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

// Only the start of a long H.264 stream is searched: its first SPS comes
// with the first key frame.
constexpr int kSpsSearchBytes = 4 * 1024 * 1024;
constexpr int kMaxSpsBytes = 512;

QSize H264Size(const QByteArray& payload) {
  const int searched = std::min(payload.size(), kSpsSearchBytes);
  const QByteArray start_code("\x00\x00\x00\x01", 4);
  const QByteArray head = QByteArray::fromRawData(payload.constData(), searched);
  int c = head.indexOf(start_code, 0);
  while (c >= 0 && c + 5 <= searched) {
    const int nal = c + 4;
    if ((uint8_t(payload[nal]) & 0x1F) == 7) {
      const int next = payload.indexOf(start_code, nal);
      const int end = next < 0 ? payload.size() : next;
      const int length = std::min(end - nal, kMaxSpsBytes);
      uint16_t w = 0, h = 0;
      if (H264SpsPictureSize(reinterpret_cast<const uint8_t*>(payload.constData()) + nal, length, w, h))
        return QSize(w, h);
      return QSize(0, 0);
    }
    if (c + 9 > searched) break;
    c = head.indexOf(start_code, nal);
  }
  return QSize(0, 0);
}

}  // namespace

QByteArray AvtpMediaStream::FrameBytes(int index) const {
  if (index < 0 || index >= frame_offsets.size()) return QByteArray();
  const int begin = frame_offsets[index];
  const int end = index + 1 < frame_offsets.size() ? frame_offsets[index + 1] : payload.size();
  if (begin < 0 || end < begin || end > payload.size()) return QByteArray();
  return payload.mid(begin, end - begin);
}

QSize AvtpMediaStream::DetectVideoSize() const {
  if (frame_offsets.isEmpty()) return QSize(0, 0);
  if (cvf_format_subtype == 1) return H264Size(payload);
  QByteArray frame = FrameBytes(0);
  QBuffer buffer(&frame);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (size.width() >= 0 && size.height() >= 0) return size;
  return QSize(0, 0);
}
