// The capture settings block of the page file, the settings written for
// pages that have no capture controller, and the settings snapshot.
#include <algorithm>
#include <cstring>

#include "core/WorkDirectories.h"
#include "core/logging/cSystemLog.h"
#include "core/pagefile/zQDataStream.h"
#include "device/capture/CaptureSettingsBlock.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"

#include "core/TriggerClockRate.h"
#include "trigger/record/LaTrigRecordTable.h"

void XRN_LaCapture::SaveSettings(zQDataStream& out, int* progress, bool settingsOnly) {
  CaptureSettingsBlock b;
  b.TakeSettings(settings_);
  b.dataRate = dataRate_;
  std::memcpy(b.table->records(), trigTable_->records(),
              sizeof(LaTrigRecord) * LaTrigRecordTable::kTypeCount);
  b.captureTime = captureTime_;
  b.captureStartTime = run_.captureStartTime;
  b.captureStopTime = run_.captureStopTime;
  b.dsoValue = dsoValue_;
  b.segmentPairs = dsoPairCount_;
  b.segments = segments_;
  b.infoText = dsoInfoText_.toLocal8Bit();
  b.Write(out, progress, settingsOnly);
}

bool XRN_LaCapture::LoadSettings(zQDataStream& in, int* progress) {
  CaptureSettingsBlock b;
  if (!b.Read(in, progress, settings_.selectedRate, GetWorkingDirectory())) {
    WriteSystemLog(3,
                   QStringLiteral("XRN_LaCapture: capture settings not loaded: %1").arg(b.error()).toUtf8(),
                   __LINE__);
    return false;
  }
  b.GiveSettings(&settings_);
  dataRate_ = b.dataRate;
  if (b.rateUpgraded && page_) page_->OnRetiredRateReplaced();
  configFlag_ = settings_.podBRequested;
  std::memcpy(trigTable_->records(), b.table->records(),
              sizeof(LaTrigRecord) * LaTrigRecordTable::kTypeCount);
  captureTime_ = b.captureTime;
  run_.captureStartTime = b.captureStartTime;
  run_.captureStopTime = b.captureStopTime;
  dsoValue_ = b.dsoValue;
  storageProbeFlag_ = b.storageProbeFlag;
  dsoPairCount_ = b.segmentPairs;
  if (b.segmentPairs > 0) {
    segments_ = std::move(b.segments);
    dsoChannelCount_ = 2 * b.segmentPairs;
  } else {
    segments_.clear();
    dsoChannelCount_ = 0;
  }
  if (b.version > 105) {
    dsoInfoText_ = QString::fromLocal8Bit(b.infoText);
    // Newer files say which brand took the stacked waveforms: the last
    // segment record's kind names it before the text.
    static const char* const kBrandPrefixes[9] = {"",          ":Telvo",  ":Agilent", ":GwInstek", ":HAMEG",
                                                  ":Keysight", ":LeCroy", ":R & S",   ":Tektronix"};
    QString shown = dsoInfoText_;
    if (b.version >= 124 && !segments_.empty()) {
      const qint32 kind = segments_.back().brand;
      if (kind >= 0 && kind < 9) shown = QString(kBrandPrefixes[kind]) + " " + dsoInfoText_;
    }
    emit sig_UpdateDsoInfo(shown, 0);
  }
  effectiveSize_ = settings_.memoryDepth;

  EmitCaptureInfo();
  emit sig_UpdateExtClkSpd(settings_.extClockSpeed, settings_.extClockUnit);
  const GlitchFilterSetting glitch = GetGlitchFilterSetting();
  emit sig_UpdateGlitchFilter(GlitchFilterText(TriggerClockRate(settings_.selectedRate), glitch),
                              !GlitchFilterSetting::IsActive(glitch));
  emit sig_UpdateGlitchFilterData(settings_.glitchFilter.data(), 16, settings_.glitchFilter[16]);
  emit sig_UpdateCaptureTime(qulonglong(captureTime_));
  EmitDataWidth();
  if (settings_.selectedRate >= 2000000000ull) {
    emit sig_UpdatePodBMapping(settings_.podBRequested, true);
    podBInForce_ = settings_.podBRequested;
  } else {
    emit sig_UpdatePodBMapping(false, true);
    podBInForce_ = false;
  }
  if (progress) *progress += 1000;
  return true;
}

int XRN_LaCapture::SaveDsoSegments(zQDataStream& out, int* progress) {
  const qint32 pairs = (dsoPairCount_ <= 0 || segments_.empty())
                           ? 0
                           : qMin<qint32>(dsoPairCount_, qint32(segments_.size() / 2));
  out << pairs;
  if (progress) *progress += 1000;
  CaptureSettingsBlock::WriteSegments(out, segments_, pairs, false);
  if (progress) *progress += 2000;
  return 2 * pairs;
}

bool XRN_LaCapture::LoadDsoSegments(zQDataStream& in, int* progress) {
  qint32 pairs = 0;
  in >> pairs;
  if (in.status() != QDataStream::Ok || pairs < 0 || pairs > CaptureSettingsBlock::kMaxSegmentPairs)
    return false;
  if (progress) *progress += 1000;
  if (pairs == 0) return true;
  std::vector<DsoChannelWaveform> records;
  QString error;
  if (!CaptureSettingsBlock::ReadSegmentRecords(in, CaptureSettingsBlock::kCurrentVersion, 2 * pairs,
                                                &records, &error) ||
      !CaptureSettingsBlock::ReadSegmentData(in, false, &records, &error)) {
    WriteSystemLog(3,
                   QStringLiteral("XRN_LaCapture: oscilloscope segments not loaded: %1").arg(error).toUtf8(),
                   __LINE__);
    return false;
  }
  segments_ = std::move(records);
  dsoPairCount_ = pairs;
  dsoChannelCount_ = 2 * pairs;
  if (progress) *progress += 2000;
  return true;
}

void XRN_LaCapture::WriteConvertedSettings(zQDataStream& out, int firmwareModeId, quint16 threshold,
                                           bool podBDecoder, const LaTrigRecord& record) {
  out << qint32(514) << qint32(116) << qint32(firmwareModeId) << qint32(128) << qint32(4);
  for (int i = 0; i < 4; ++i) out << qint32(threshold);
  out << qint64(250000000) << qint32(0);
  out.writeRawData(reinterpret_cast<const char*>(record.bytes), LaTrigRecord::kSize);
  out << qint32(0) << qint32(podBDecoder ? 1 : 0);
  const char zeros[160] = {};
  out.writeRawData(zeros, 36);
  out << qint8(0);
  out.writeRawData(zeros, 24);
  out << qint32(0) << qint64(0);
  out.writeRawData(zeros, 136);
  out << qint8(0) << qint64(500000000) << qint32(1) << qint32(0) << "";
  out.writeRawData(zeros, 160);
  out << double(200000000.0) << qint32(0) << false << qint32(0);
}

void XRN_LaCapture::WriteLegacySettings(zQDataStream& out, quint64 sampleRate,
                                        const std::vector<DsoChannelWaveform>& segments, int count) {
  out << qint32(257) << qint32(106) << qint32(300) << qint32(64) << qint32(4);
  for (int i = 0; i < 4; ++i) out << qint32(1600);
  out << qint64(0xFA00000) << qint32(0);
  LaTrigRecord record;
  record.Clear();
  record.setFlags(128);
  record.setSampleRate(sampleRate);
  out.writeRawData(reinterpret_cast<const char*>(record.bytes), LaTrigRecord::kSize);
  out << qint32(0);
  const char zeros[36] = {};
  out.writeRawData(zeros, 36);
  const int n = qBound(0, count, int(segments.size()));
  out << qint64(1000000000) << qint32(1) << qint32(count / 2);
  // Version 106 records: the sample count is 32-bit there and there is no
  // extra value.
  for (int i = 0; i < n; ++i) {
    const DsoChannelWaveform& r = segments[size_t(i)];
    out << r.spareValue << r.gain << r.countOffset << r.levelOffset << r.probeFactor << r.triggerIndex
        << qint32(r.samples.isEmpty() ? 0 : r.length) << r.sampleInterval << r.flags << r.currentProbe
        << r.brand;
  }
  for (int i = 0; i < n; ++i) {
    const DsoChannelWaveform& r = segments[size_t(i)];
    if (r.samples.isEmpty() || r.length == 0) continue;
    out.writeRawData(r.samples.constData(),
                     int(qMin<qint64>(r.length * r.BytesPerSample(), r.samples.size())));
  }
  out << "";
}

void XRN_LaCapture::GetCaptureSettingsSnapshot(CaptureSettingsSnapshot* snapshot) const {
  *snapshot = CaptureSettingsSnapshot();
  snapshot->sampleRate = settings_.selectedRate;
  for (int i = 0; i < kPodCount; ++i) snapshot->thresholds[i] = settings_.thresholds[size_t(i)];
  snapshot->triggerKind = settings_.trigger.triggerType();
  snapshot->podBMapping = podBInForce_ ? 1 : 0;
  snapshot->timeStamp = IsTimeStampMode() ? 1 : 0;
}
