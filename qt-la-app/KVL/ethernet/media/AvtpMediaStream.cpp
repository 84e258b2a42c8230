#include "ethernet/media/AvtpMediaStream.h"

QByteArray AvtpMediaStream::FrameBytes(int index) const {
  if (index < 0 || index >= frame_offsets.size()) return QByteArray();
  const int begin = frame_offsets[index];
  const int end = index + 1 < frame_offsets.size() ? frame_offsets[index + 1] : payload.size();
  if (begin < 0 || end < begin || end > payload.size()) return QByteArray();
  return payload.mid(begin, end - begin);
}
