#include "device/records/QRX_FW_TRIG_INFO.h"

#include <cstring>

bool QRX_FW_TRIG_INFO::AllMarkersValid() const {
  for (int i = 0; i < kMarkerWords; ++i) {
    if (Marker(i) != kMarker) return false;
  }
  return true;
}

int QRX_FW_TRIG_INFO::FillPercent(int blockCount) const {
  if (!FirstMarkerValid() || blockCount <= 0) return 0;
  int used = int(WriteBlock()) - int(ReadBlock());
  if (used < 0) used += blockCount;
  return int(qint64(used) * 100 / blockCount);
}

void QRX_FW_TRIG_INFO::UseSecondHalfIfNeeded() {
  if (!FirstMarkerValid()) std::memcpy(bytes, bytes + kSize / 2, kSize / 2);
}

int MonitorStreamSkipBytes(const uchar* firstRead, qint64 size) {
  auto markerAt = [&](qint64 o) {
    if (!firstRead || size < o + 4) return false;
    const quint32 w = quint32(firstRead[o]) | quint32(firstRead[o + 1]) << 8 |
                      quint32(firstRead[o + 2]) << 16 | quint32(firstRead[o + 3]) << 24;
    return w == QRX_FW_TRIG_INFO::kMarker;
  };
  if (markerAt(0)) return 1024;
  if (markerAt(512)) return 1536;
  return 0;
}
