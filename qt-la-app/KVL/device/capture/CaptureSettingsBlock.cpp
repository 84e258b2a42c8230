#include "device/capture/CaptureSettingsBlock.h"

#include <algorithm>
#include <cstring>

#include "core/pagefile/zQDataStream.h"

namespace {

bool Ok(const zQDataStream& s) { return s.status() == QDataStream::Ok; }

bool ReadRaw(zQDataStream& in, void* dest, int n) {
  return in.readRawData(static_cast<char*>(dest), n) == n && Ok(in);
}

template <size_t N>
void WriteRaw(zQDataStream& out, const std::array<quint8, N>& a) {
  out.writeRawData(reinterpret_cast<const char*>(a.data()), int(N));
}

void AddProgress(int* progress, int n) {
  if (progress) *progress += n;
}

}  // namespace

CaptureSettingsBlock::CaptureSettingsBlock() : table(std::make_unique<LaTrigRecordTable>()) {
  thresholds.fill(1600);
  record.Clear();
}

void CaptureSettingsBlock::WriteSegmentRecord(zQDataStream& out, const DsoChannelWaveform& r) {
  const qint64 count = r.samples.isEmpty() ? 0 : r.length;
  out << r.spareValue << r.gain << r.countOffset << r.levelOffset << r.probeFactor << r.triggerIndex << count
      << r.sampleInterval << r.flags << r.currentProbe << r.brand << r.pageFlags;
}

void CaptureSettingsBlock::WriteSegments(zQDataStream& out, const std::vector<DsoChannelWaveform>& segments,
                                         int pairs, bool twoBytesForKind3) {
  const int records = qMin<int>(2 * pairs, int(segments.size()));
  for (int i = 0; i < records; ++i) WriteSegmentRecord(out, segments[size_t(i)]);
  for (int i = 0; i < records; ++i) {
    const DsoChannelWaveform& r = segments[size_t(i)];
    if (r.samples.isEmpty() || r.length == 0) continue;
    const qint64 bytes = r.length * (twoBytesForKind3 ? r.BytesPerSample() : 1);
    out.writeRawData(r.samples.constData(), int(qMin<qint64>(bytes, r.samples.size())));
  }
}

bool CaptureSettingsBlock::ReadSegmentRecords(zQDataStream& in, int version, int count,
                                              std::vector<DsoChannelWaveform>* out, QString* error) {
  out->assign(size_t(count), DsoChannelWaveform());
  for (DsoChannelWaveform& r : *out) {
    in >> r.spareValue >> r.gain >> r.countOffset >> r.levelOffset >> r.probeFactor >> r.triggerIndex;
    if (version > 122) {
      in >> r.length;
    } else {
      qint32 n = 0;
      in >> n;
      r.length = n;
    }
    in >> r.sampleInterval >> r.flags >> r.currentProbe;
    if (version > 105) in >> r.brand;
    if (version > 121) in >> r.pageFlags;
    if (!Ok(in)) {
      *error = QStringLiteral("the oscilloscope segment records break off");
      return false;
    }
    if (r.length < 0 || r.length > kMaxSegmentSamples) {
      *error = QStringLiteral("an oscilloscope segment claims %1 samples").arg(r.length);
      return false;
    }
  }
  return true;
}

bool CaptureSettingsBlock::ReadSegmentData(zQDataStream& in, bool twoBytesForKind3,
                                           std::vector<DsoChannelWaveform>* segments, QString* error) {
  for (DsoChannelWaveform& r : *segments) {
    if (r.length == 0) continue;
    const qint64 bytes = r.length * (twoBytesForKind3 ? r.BytesPerSample() : 1);
    // Read in pieces so that a count the file cannot back allocates no more
    // than the file holds.
    QByteArray data;
    qint64 left = bytes;
    while (left > 0) {
      const int piece = int(qMin<qint64>(left, 1 << 20));
      const int at = data.size();
      data.resize(at + piece);
      if (in.readRawData(data.data() + at, piece) != piece) {
        *error = QStringLiteral("the oscilloscope segment data break off");
        return false;
      }
      left -= piece;
    }
    r.samples = data;
  }
  return true;
}

void CaptureSettingsBlock::Write(zQDataStream& out, int* progress, bool settingsOnly) const {
  out << kBlockKind << kCurrentVersion << firmwareModeId << channelMode << configA << configB << qint32(16);
  for (qint32 t : thresholds) out << t;
  out << memoryDepth << clockMode;
  out.writeRawData(reinterpret_cast<const char*>(record.bytes), LaTrigRecord::kSize);
  out << qint64(dataRate) << qint32(clauseData.size());
  if (!clauseData.isEmpty()) out.writeRawData(clauseData.constData(), clauseData.size());
  out << podBRequest;
  WriteRaw(out, stateClock);
  out << qint8((stateAdvanced ? 1 : 0) | (schmitt ? 2 : 0) | (thresholdByTip ? 4 : 0));
  WriteRaw(out, glitchFilter);
  table->WriteTo(out);
  out << captureTime << captureStartTime << captureStopTime;
  WriteRaw(out, deskew);
  out << qint8(deskewEnabled ? 1 : 0) << dsoValue << qint32(1);
  const qint32 pairs = (settingsOnly || segmentPairs <= 0 || segments.empty())
                           ? 0
                           : qMin<qint32>(segmentPairs, qint32(segments.size() / 2));
  out << pairs;
  AddProgress(progress, 1000);
  if (pairs > 0) {
    const int records = 2 * pairs;
    for (int i = 0; i < records; ++i) WriteSegmentRecord(out, segments[size_t(i)]);
    if (!settingsOnly) {
      for (int i = 0; i < records; ++i) {
        const DsoChannelWaveform& r = segments[size_t(i)];
        if (r.samples.isEmpty() || r.length == 0) continue;
        out.writeRawData(r.samples.constData(),
                         int(qMin<qint64>(r.length * r.BytesPerSample(), r.samples.size())));
      }
    }
  }
  // The text passes through a 32-byte area in the file's readers: keep it
  // below that.
  out << infoText.left(kInfoTextRoom - 1).constData();
  WriteRaw(out, swFilter);
  out << extClockSpeed << extClockUnit << timeLimitEnabled << timeLimitMs << loggerFolder << storageMode;
  WriteRaw(out, swFilterHigh);
  AddProgress(progress, 2000);
}

bool CaptureSettingsBlock::Read(zQDataStream& in, int* progress, quint64 currentRate,
                                const QString& workingDirectory) {
  error_.clear();
  auto fail = [this](const QString& why) {
    error_ = why;
    return false;
  };
  in >> kind >> version >> firmwareModeId;
  const qint32 v = version;
  if (v > 101) in >> channelMode;
  if (v > 120) {
    in >> configA >> configB;
  } else {
    configA = configB = -1;
  }
  qint32 n = 0;
  in >> n;
  if (!Ok(in)) return fail(QStringLiteral("the capture settings block breaks off"));
  if (n < 0 || n > 16) return fail(QStringLiteral("the capture settings block holds %1 thresholds").arg(n));
  for (qint32 i = 0; i < n; ++i) in >> thresholds[size_t(i)];
  in >> memoryDepth >> clockMode;
  record.Clear();
  if (!ReadRaw(in, record.bytes, v <= 103 ? 1264 : LaTrigRecord::kSize))
    return fail(QStringLiteral("the trigger record breaks off"));
  selectedRate = (qint64(record.sampleRate()) > 0) ? record.sampleRate() : currentRate;
  if (v > 116) {
    qint64 r = 0;
    in >> r;
    dataRate = quint64(r);
  } else {
    dataRate = selectedRate;
  }
  int trigKind = record.triggerType();
  clauseData.clear();
  if (v <= 111) {
    if (trigKind >= 4) ++trigKind;
  } else {
    qint32 length = 0;
    in >> length;
    if (!Ok(in)) return fail(QStringLiteral("the capture settings block breaks off"));
    if (length < 0 || quint32(length) > kMaxClauseDataLength)
      return fail(QStringLiteral("the clause data claims %1 bytes").arg(length));
    if (length > 0) {
      clauseData.resize(length);
      if (!ReadRaw(in, clauseData.data(), length)) return fail(QStringLiteral("the clause data break off"));
    }
  }
  if (v <= 118 && trigKind > 0 && kind != kConvertedBlockKind) ++trigKind;
  if (trigKind == 51) trigKind = 50;
  record.setTriggerType(trigKind);
  if (record.sampleRate() == 0) record.setSampleRate(200000000);
  if (record.triggerPosition() == 0) record.setTriggerPosition(1);
  rateUpgraded = false;
  for (quint64* rate : {&selectedRate, &dataRate}) {
    if (*rate == 300000000ull) {
      *rate = 250000000ull;
      rateUpgraded = true;
    }
  }
  if (record.sampleRate() == 300000000ull) {
    record.setSampleRate(250000000ull);
    rateUpgraded = true;
  }
  if (v > 102) in >> podBRequest;
  stateClock.fill(0);
  if (v > 104 && !ReadRaw(in, stateClock.data(), 36))
    return fail(QStringLiteral("the state clock settings break off"));
  stateAdvanced = schmitt = thresholdByTip = false;
  if (v > 106) {
    qint8 flags = 0;
    in >> flags;
    stateAdvanced = flags & 1;
    schmitt = flags & 2;
    thresholdByTip = flags & 4;
  }
  glitchFilter.fill(0);
  if (v > 107 && !ReadRaw(in, glitchFilter.data(), 24))
    return fail(QStringLiteral("the glitch filter breaks off"));
  if (v > 108 && !table->ReadFrom(in)) return fail(QStringLiteral("the trigger record table breaks off"));
  captureTime = captureStartTime = captureStopTime = 0;
  if (v > 109) in >> captureTime;
  if (v > 119) in >> captureStartTime >> captureStopTime;
  deskew.fill(0);
  deskewEnabled = false;
  if (v > 110) {
    if (!ReadRaw(in, deskew.data(), v <= 113 ? 128 : 136))
      return fail(QStringLiteral("the deskew settings break off"));
    qint8 enabled = 0;
    in >> enabled;
    deskewEnabled = enabled != 0;
  }
  in >> dsoValue >> storageProbeFlag >> segmentPairs;
  if (!Ok(in)) return fail(QStringLiteral("the capture settings block breaks off"));
  if (segmentPairs < 0 || segmentPairs > kMaxSegmentPairs)
    return fail(QStringLiteral("the block claims %1 oscilloscope segment pairs").arg(segmentPairs));
  AddProgress(progress, 1000);
  segments.clear();
  if (segmentPairs > 0) {
    if (!ReadSegmentRecords(in, v, 2 * segmentPairs, &segments, &error_)) return false;
    if (!ReadSegmentData(in, true, &segments, &error_)) return false;
  }
  infoText.clear();
  if (v > 105) {
    char* text = nullptr;
    in >> text;
    if (!Ok(in)) {
      delete[] text;
      return fail(QStringLiteral("the oscilloscope information text breaks off"));
    }
    infoText = QByteArray(text ? text : "").left(kInfoTextRoom - 1);
    delete[] text;
  }
  swFilter.fill(0);
  if (v > 112 && !ReadRaw(in, swFilter.data(), 160))
    return fail(QStringLiteral("the software glitch filter block breaks off"));
  extClockSpeed = 200000000.0;
  extClockUnit = 0;
  if (v > 114) in >> extClockSpeed >> extClockUnit;
  timeLimitEnabled = false;
  timeLimitMs = 0;
  if (v > 115) in >> timeLimitEnabled >> timeLimitMs;
  if (v > 117) {
    in >> loggerFolder >> storageMode;
    if (loggerFolder.size() > kMaxFolderLength) return fail(QStringLiteral("the logger folder is too long"));
  } else {
    loggerFolder = workingDirectory;
    storageMode = 1;
  }
  swFilterHigh.fill(0);
  if (v > 123 && !ReadRaw(in, swFilterHigh.data(), 128))
    return fail(QStringLiteral("the software glitch filter block breaks off"));
  if (!Ok(in)) return fail(QStringLiteral("the capture settings block breaks off"));
  // Values the capture start divides by or allocates from.
  if (channelMode < 1 || channelMode > 1024)
    return fail(QStringLiteral("the block names %1 channels").arg(channelMode));
  if (memoryDepth < 0 || memoryDepth > kMaxMemoryDepth)
    return fail(QStringLiteral("the block names a memory depth of %1 bytes").arg(memoryDepth));
  if (clockMode < 0 || clockMode > 6)
    return fail(QStringLiteral("the block names clock mode %1").arg(clockMode));
  if (extClockUnit < 0 || extClockUnit > 3) extClockUnit = 0;
  if (storageMode < 0 || storageMode > 4) storageMode = 1;
  AddProgress(progress, 2000);
  return true;
}

void CaptureSettingsBlock::TakeSettings(const LaCaptureSettings& s) {
  firmwareModeId = s.firmwareModeId;
  channelMode = s.channelMode;
  configA = s.configA;
  configB = s.configB;
  std::copy(s.thresholds.begin(), s.thresholds.end(), thresholds.begin());
  memoryDepth = s.memoryDepth;
  clockMode = s.clockMode;
  record = s.trigger;
  clauseData = s.clauseData;
  podBRequest = s.podBRequested ? 1 : 0;
  std::memcpy(stateClock.data(), s.stateClock.data(), stateClock.size());
  stateAdvanced = s.stateAdvanced;
  schmitt = s.schmitt;
  thresholdByTip = s.thresholdByTip;
  glitchFilter = s.glitchFilter;
  deskew = s.deskew;
  deskewEnabled = s.deskewEnabled;
  swFilter = s.swFilter;
  extClockSpeed = s.extClockSpeed;
  extClockUnit = s.extClockUnit;
  timeLimitEnabled = s.timeLimitEnabled;
  timeLimitMs = s.timeLimitMs;
  loggerFolder = s.loggerFolder;
  storageMode = s.storageMode;
  swFilterHigh = s.swFilterHigh;
}

void CaptureSettingsBlock::GiveSettings(LaCaptureSettings* s) const {
  s->firmwareModeId = firmwareModeId;
  s->channelMode = channelMode;
  s->configA = configA;
  s->configB = configB;
  std::copy(thresholds.begin(), thresholds.end(), s->thresholds.begin());
  s->memoryDepth = memoryDepth;
  s->clockMode = clockMode;
  s->trigger = record;
  s->selectedRate = selectedRate;
  s->clauseData = clauseData;
  s->podBRequested = podBRequest != 0;
  std::memcpy(s->stateClock.data(), stateClock.data(), stateClock.size());
  s->stateAdvanced = stateAdvanced;
  s->schmitt = schmitt;
  s->thresholdByTip = thresholdByTip;
  s->glitchFilter = glitchFilter;
  s->deskew = deskew;
  s->deskewEnabled = deskewEnabled;
  s->swFilter = swFilter;
  s->extClockSpeed = extClockSpeed;
  s->extClockUnit = extClockUnit;
  s->timeLimitEnabled = timeLimitEnabled;
  s->timeLimitMs = timeLimitMs;
  s->loggerFolder = loggerFolder;
  s->storageMode = storageMode;
  s->swFilterHigh = swFilterHigh;
}
