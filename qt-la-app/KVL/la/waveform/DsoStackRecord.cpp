#include "la/waveform/DsoStackRecord.h"

qint64 DsoStackRecord::SampleCount() const {
  switch (dataType) {
    case 0:
    case 1:
    case 3:
      return dataSize / 2;
    case 9:
      return dataSize / 8;
    default:
      return dataSize;
  }
}

double DsoStackRecord::Scaled(qint64 i) const {
  switch (dataType) {
    case 0:
    case 1: {
      const double s = (dataFlags & 2) ? double(static_cast<const qint16*>(data)[i])
                                       : double(static_cast<const quint16*>(data)[i]);
      return (s - yOrigin) * yIncrement + yReference;
    }
    case 3:
      return (double(static_cast<const qint16*>(data)[i]) - yOrigin) * yIncrement + yReference;
    case 9:
      return (static_cast<const double*>(data)[i] - yOrigin) * yIncrement + yReference;
    case 7:
      return (double(static_cast<const quint8*>(data)[i]) - 128) * yIncrement + yOrigin / 1000 + yReference;
    default:
      return (double(static_cast<const quint8*>(data)[i]) - (128 + yOrigin)) * yIncrement + yReference;
  }
}
