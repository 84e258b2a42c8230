// Read-back of the captured bytes for the waveform conversion and the
// firmware trigger-information block.
#include <QGuiApplication>

#include <cstring>

#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/records/FwTrigInfoDump.h"

#include "core/DeviceModelCodes.h"
#include "core/TriggerClockRate.h"
#include "device/capture/DeviceCapabilities.h"
#include "device/capture/XRNTrWaveConverterLive.h"
#include "device/records/XRNConvertWfmThread.h"

namespace {

constexpr quint32 kFwMarker = 0x96946217u;
constexpr quint32 kStateStart = 0x29993275u;

quint32 Word(const uchar* p) {
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Whole records of zero bytes at the front of a chunk, looking at most
// maxRecords records; all of them zero counts as none when keepAllZero.
quint64 LeadingZeroRecords(const uchar* data, quint64 count, int unit, int maxRecords, bool keepAllZero) {
  const quint64 window = qMin<quint64>(count, quint64(unit) * quint64(maxRecords));
  quint64 zeros = 0;
  while (zeros < window && data[zeros] == 0) ++zeros;
  if (keepAllZero && zeros == window && window == quint64(unit) * quint64(maxRecords)) return 0;
  return zeros / quint64(unit) * quint64(unit);
}

}  // namespace

bool XRN_LaCapture::ReadCaptureData(uchar* dest, quint64* length) {
  if (importingLog_) return ReadLogData(dest, length);
  switch (settings_.storageMode) {
    case 1: {
      if (!HasPrimary()) {
        *length = 0;
        return false;
      }
      const bool endKnown = run_.dataEnd >= 0;
      const qint64 target = (endKnown && stopRequested_) ? run_.dataEnd : effectiveSize_;
      qint64& read = run_.bytesRead[0];
      if ((endKnown && stopRequested_ && read >= run_.dataEnd) || run_.dataEnd == 0) {
        *length = 0;
        return false;
      }
      const quint64 remaining = quint64(qMax<qint64>(0, target - read));
      bool last = false;
      quint64 request = qMin<quint64>(*length, 0x7FFFFC00ull);
      if (request > remaining) {
        // Whole KiB from the device, but never past the caller's room.
        request = qMin<quint64>(*length, (remaining + 1023) / 1024 * 1024);
        last = true;
      }
      const int32_t count =
          request ? DeviceApi::laRead(int32_t(slots_[0]), reinterpret_cast<uint32_t*>(dest), int32_t(request))
                  : 0;
      quint64 n = count > 0 ? quint64(count) : 0;
      bool more = n != 0 && !stopAfterCompletion_;
      const int unit = UnitBytes();
      if (settings_.clockMode >= 3 && n != 0) {
        quint64 start = 0;
        const bool first = !run_.firstBlockSeen;
        if (first) {
          const quint64 window = qMin<quint64>(n, quint64(unit) * 5);
          for (quint64 o = 0; o + 4 <= window; o += 4)
            if (Word(dest + o) == kStateStart) start = o + 4;
          run_.firstBlockSeen = true;
        }
        quint64 end = n;
        bool shorter = false;
        if (last) {
          int c = 0;
          bool armed = false;
          bool found = false;
          for (quint64 o = 0; o + 4 < n && c < 2; o += 4) {
            const quint32 w = Word(dest + o);
            const quint16 hi = quint16(w >> 16);
            const quint16 lo = quint16(w);
            if (hi == 0x2330 && lo == 0x2454) {
              if (c == 0 && !found) {
                end = o;
                found = true;
              }
              ++c;
            } else if (lo == 0x2330) {
              armed = true;
              if (hi == 0x2454) {
                if (c == 0 && !found) {
                  end = o;
                  found = true;
                  shorter = true;
                }
                ++c;
              }
            } else if (hi == 0x2454) {
              ++c;
              if (armed) armed = false;
            }
          }
          more = false;
        }
        if (first || last) {
          const quint64 stop = last ? end : n;
          const quint64 keep = stop > start ? stop - start : 0;
          if (start) std::memmove(dest, dest + start, keep);
          n = keep;
          if (shorter) n = n >= 2 ? n - 2 : 0;
        }
      } else if (skipLeadingZero_ && n != 0) {
        const quint64 drop = LeadingZeroRecords(dest, n, unit, 6, true);
        if (drop) {
          std::memmove(dest, dest + drop, n - drop);
          n -= drop;
        }
        skipLeadingZero_ = false;
      }
      if (read == 0 && n >= 32 && Word(dest) == kFwMarker && Word(dest + 4) == kFwMarker) {
        const quint64 drop = qMin<quint64>(n, 1024);
        std::memmove(dest, dest + drop, n - drop);
        n -= drop;
      }
      n = qMin(n, remaining);
      read = qMin<qint64>(target, read + qint64(n));
      *length = n;
      emit UpdateCaptureProgress(target > 0 ? double(read) / double(target) : 1.0, 1);
      return more && read < target;
    }
    case 0: {
      const quint64 s = readThreadStatus_[0];
      const quint64 e = readThreadStatus_[1];
      const quint64 l = readThreadLength_;
      qint64& read = run_.bytesRead[0];
      quint64 r = quint64(read);
      // The ring is the raw buffer: never read past it, whatever the
      // library reported.
      const quint64 ring = quint64(rawBufferSize_);
      if (!rawBuffer_) {
        *length = 0;
        return false;
      }
      if (s > e && bytesTransferred_ > 0) {
        const quint64 tail = l > s ? l - s : 0;
        quint64 copied = 0;
        bool result;
        if (r < tail) {
          copied = qMin<quint64>(*length, tail - r);
          if (s + r + copied > ring) copied = s + r < ring ? ring - (s + r) : 0;
          std::memcpy(dest, rawBuffer_.get() + s + r, copied);
          result = true;
        } else {
          const quint64 off = r - tail;
          copied = e > off ? qMin<quint64>(*length, e - off) : 0;
          if (off + copied > ring) copied = off < ring ? ring - off : 0;
          if (copied) std::memcpy(dest, rawBuffer_.get() + off, copied);
          result = copied != 0;
        }
        read += qint64(copied);
        *length = copied;
        return result;
      }
      quint64 copied = e > s + r ? qMin<quint64>(*length, e - s - r) : 0;
      if (s + r + copied > ring) copied = s + r < ring ? ring - (s + r) : 0;
      if (copied) std::memcpy(dest, rawBuffer_.get() + s + r, copied);
      read += qint64(copied);
      quint64 n = copied;
      if (skipLeadingZero_ && copied) {
        const quint64 drop = LeadingZeroRecords(dest, n, UnitBytes(), 5, false);
        if (drop) {
          std::memmove(dest, dest + drop, n - drop);
          n -= drop;
        }
        skipLeadingZero_ = false;
      }
      *length = n;
      return copied != 0;
    }
    case 2:
    case 4:
      ReadLogData(dest, length);
      return false;
    case 3:
      return false;
    default:
      *length = 0;
      return false;
  }
}

bool XRN_LaCapture::ReadLogData(uchar* dest, quint64* length) {
  const int32_t request = int32_t(qMin<quint64>(*length, 0x7FFFFC00ull));
  const int32_t got = DeviceApi::laLogReadData(dest, request);
  quint64 count = got > 0 ? quint64(got) : 0;
  qint64& read = run_.bytesRead[0];
  read += qint64(count);
  emit UpdateCaptureProgress(effectiveSize_ > 0 ? double(read) / double(effectiveSize_) : 1.0, 2);
  const bool more = got == request && read < 0xFA000000ll;
  if (skipLeadingZero_ && count) {
    const quint64 drop = LeadingZeroRecords(dest, count, UnitBytes(), 5, false);
    if (drop) {
      std::memmove(dest, dest + drop, count - drop);
      count -= drop;
    }
    skipLeadingZero_ = false;
  }
  *length = count;
  return more && !stopAfterCompletion_;
}

quint32 XRN_LaCapture::GetLiveBlockSize() const {
  if (IsTimeStampMode() || quint64(settings_.channelMode) * settings_.selectedRate < 0xA000008ull)
    return 0x200000;
  return 0x1400000;
}

bool XRN_LaCapture::ReadLiveBlock(uchar* buffer) {
  if (!running_.load()) return false;
  quint32 size = GetLiveBlockSize();
  if (IsTimeStampMode()) size = qMax<quint32>(1024, 0x200000u >> qBound(0, liveThrottle_.load(), 31));
  const int32_t count =
      DeviceApi::laRead(int32_t(slots_[0]), reinterpret_cast<uint32_t*>(buffer), int32_t(size));
  liveBlockBytes_ = qMax(0, count);
  return count > 0;
}

bool XRN_LaCapture::ReadCaptureDataOfDevice(quint32 device, uchar* dest, quint64* length) {
  if (settings_.storageMode != 1 || device >= quint32(kMaxDevices) || slots_[device] == kNoSlot) {
    *length = 0;
    return false;
  }
  qint64& read = run_.bytesRead[device];
  const qint64 end = run_.dataEndOf[device];
  const bool endKnown = end >= 0;
  const qint64 target = (endKnown && stopRequested_) ? end : effectiveSize_;
  if ((endKnown && stopRequested_ && read >= end) || end == 0) {
    *length = 0;
    return false;
  }
  const quint64 remaining = quint64(qMax<qint64>(0, target - read));
  quint64 request = qMin<quint64>(*length, 0x7FFFFC00ull);
  if (request > remaining) request = qMin<quint64>(*length, (remaining + 1023) / 1024 * 1024);
  const int32_t count = request ? DeviceApi::laRead(int32_t(slots_[device]),
                                                    reinterpret_cast<uint32_t*>(dest), int32_t(request))
                                : 0;
  quint64 n = count > 0 ? quint64(count) : 0;
  const bool more = n != 0 && !stopAfterCompletion_;
  if (skipLeadingZeroOf_[device] && n != 0) {
    const quint64 drop = LeadingZeroRecords(dest, n, UnitBytes(), 5, false);
    if (drop) {
      std::memmove(dest, dest + drop, n - drop);
      n -= drop;
    }
    skipLeadingZeroOf_[device] = false;
  }
  if (read > 1024 && n >= 32 && Word(dest) == kFwMarker && Word(dest + 4) == kFwMarker) {
    const quint64 drop = qMin<quint64>(n, 1024);
    std::memmove(dest, dest + drop, n - drop);
    n -= drop;
  }
  n = qMin(n, remaining);
  read = qMin<qint64>(target, read + qint64(n));
  *length = n;
  if (device == 0) emit UpdateCaptureProgress(target > 0 ? double(read) / double(target) : 1.0, 1);
  return more && read < target;
}

bool XRN_LaCapture::ReadDeviceCaptureData(int device, uchar* dest, quint64* count) {
  if (device < 0) {
    *count = 0;
    return false;
  }
  return ReadCaptureDataOfDevice(quint32(device), dest, count);
}

quint32 XRN_LaCapture::DeviceTriggerIndex(int device) {
  if (device < 0 || device >= kMaxDevices) return 0xFFFFFFFFu;
  return quint32(run_.trigOffset[size_t(device)]);
}

void XRN_LaCapture::ReportCaptureDone() { emit UpdateCaptureProgress(1.0, 2); }

bool XRN_LaCapture::ReadFwTrigInfo(uchar* block, int device) {
  if (device < 0 || device >= kMaxDevices) return false;
  const bool valid = ReadDeviceFwInfo(int(slots_[size_t(device)]), block);
  DumpFwTrigInfo(block);
  int& failed = run_.failedReads[size_t(device)];
  if (failed < 5) {
    if (!valid) {
      ++failed;
      return false;
    }
    failed = 0;
    return true;
  }
  // Too many bad reads: take the device as finished so the capture can end.
  block[48] |= 1;
  run_.dataEnd = 0;
  return true;
}

bool XRN_LaCapture::ImportLoggerFile(const QString& path, WfmDataStore* store, bool flag,
                                     qint64 captureTime) {
  Q_UNUSED(flag);
  if (pageClosing_ || !store) return false;
  skipLeadingZero_ = true;
  run_.bytesRead.fill(0);
  if (!DeviceApi::laLogReadFile(path.toUtf8().constData())) return false;
  uchar header[146] = {};
  if (DeviceApi::laLogReadHeader(header, int32_t(sizeof header)) <= 0) return false;
  qint64 depth = 0;
  for (int k = 7; k >= 0; --k) depth = depth << 8 | header[68 + k];
  if (depth <= 0) return false;
  settings_.memoryDepth = depth;
  effectiveSize_ = IsRecord72Mode() ? depth * 72 / 64 : depth;

  XRNConvertWfmThread::Settings s;
  s.timeStampStorage = true;
  const QList<int> list =
      page_ ? page_->RecordLengthList(settings_.selectedRate, settings_.trigger.triggerType()) : QList<int>();
  s.sampleBits = list.isEmpty() ? settings_.channelMode : list.last();
  for (int v : list) {
    if (v >= settings_.channelMode) {
      s.sampleBits = v;
      break;
    }
  }
  s.stateClock = settings_.clockMode != 0;
  s.sampleRate = settings_.selectedRate;
  if (settings_.clockMode != 0 && !IsTimeStampMode() && settings_.extClockSpeed != 0) {
    double rate = settings_.extClockSpeed;
    for (int k = 0; k < settings_.extClockUnit; ++k) rate *= 1000;
    s.sampleRate = quint64(rate);
  }
  s.highRateShift = IsHighRatePodB();
  s.noGap = IsFullMaskAllowed();
  s.triggerIndex = run_.trigOffset[0];
  s.deviceCount = qMax(1, deviceCount_);
  std::vector<uchar> work(size_t(kWorkBufferSize), 0);
  conversionFailed_ = false;
  importingLog_ = true;
  {
    XRNConvertWfmThread thread(*store, *this, work.data(), quint64(work.size()), s);
    thread.run();
  }
  importingLog_ = false;
  captureTime_ = captureTime;
  if (store == store_) ComputeChannelActivity();
  return !conversionFailed_;
}

int XRN_LaCapture::GetTimeStampWidth() const {
  if (!IsTimeStampMode()) return -1;
  const int kind = settings_.trigger.triggerType();
  const int model = modelCode_ ? modelCode_ : (page_ ? page_->QueryModelId() : 0);
  QList<int> candidates;
  BuildChannelWidthList(settings_.selectedRate, &candidates, kind, -1, model, nullptr, false);
  int width = candidates.isEmpty() ? settings_.channelMode : candidates.last();
  for (int c : candidates) {
    if (c >= settings_.channelMode) {
      width = c;
      break;
    }
  }
  return GetChannelWidthModeCode(settings_.selectedRate, width, kind, model, false);
}

LiveCaptureSource::Settings XRN_LaCapture::LiveSettings() const {
  LiveCaptureSource::Settings s;
  s.sampleRate = GetDataSampleRate();
  s.channels = GetChannelCount();
  s.timeStampMode = IsTimeStampMode();
  s.stateMode = IsStateMode();
  s.timeStampWidth = GetTimeStampWidth();
  s.highRate = settings_.podBRequested && settings_.selectedRate >= 2000000000ull;
  s.regularPacking =
      CheckModelStorageLimit(unsigned(settings_.trigger.triggerType()), qint64(s.sampleRate), s.highRate);
  s.memoryBytes = GetMemorySize();
  return s;
}

QString XRN_LaCapture::LiveStartRefusal() const {
  if (!IsTimeStampMode()) return QString();
  const quint64 rate = GetDataSampleRate();
  const quint64 clock = TriggerClockRate(rate);
  return XRNTrWaveConverterLive::CheckSettings(clock ? int(rate / clock) : 1, GetChannelCount());
}
