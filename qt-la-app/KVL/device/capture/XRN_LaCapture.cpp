#include "device/capture/XRN_LaCapture.h"

#include "core/TriggerClockRate.h"

#include <QDateTime>
#include <QThread>

#include <cstring>

#include "core/WorkDirectories.h"
#include "device/capture/LaCapturePage.h"
#include "device/records/XRNConvertWfmThread.h"
#include "dso/link/DsoStackSession.h"
#include "trigger/record/LaTrigRecordTable.h"

bool XRN_LaCapture::newPageIsLive = false;
qint32 XRN_LaCapture::lastSentThresholds[XRN_LaCapture::kPodCount] = {};

XRN_LaCapture::XRN_LaCapture(LaCapturePage* page, WfmDataStore* store)
    : page_(page),
      store_(store),
      trigTable_(std::make_unique<LaTrigRecordTable>()),
      dsoSession_(std::make_unique<DsoStackSession>()) {
  slots_.fill(kNoSlot);
  const bool live = newPageIsLive;
  if (live) {
    settings_.memoryDepth = 0xFA00000;
    settings_.selectedRate = 50000000;
    settings_.storageMode = 3;
  }
  effectiveSize_ = settings_.memoryDepth;
  settings_.trigger.Clear();
  settings_.trigger.setSampleRate(settings_.selectedRate);
  settings_.trigger.setTriggerPosition(50);
  settings_.loggerFolder = GetWorkingDirectory();
  qRegisterMetaType<LPTRIG>("LPTRIG");
  connect(&dsoTimer_, &QTimer::timeout, this, &XRN_LaCapture::CheckDsoReady);
  connect(&dataTimer_, &QTimer::timeout, this, &XRN_LaCapture::checkDataReady);
  dataTimer_.stop();
}

XRN_LaCapture::~XRN_LaCapture() {
  emit sig_ExitStop();
  // The conversion thread reads through this object: it must be gone first.
  if (conversion_) {
    conversion_->onExitStop();
    conversion_->wait();
  }
}

void XRN_LaCapture::GetCaptureTimes(qint64* stop, qint64* start) const {
  if (stop) *stop = run_.captureStopTime;
  if (start) *start = run_.captureStartTime;
}

quint32 XRN_LaCapture::GetDeviceTriggerOffset(int index) const {
  return index >= 0 && index < kMaxDevices ? quint32(run_.trigOffset[size_t(index)]) : 0;
}

qint64 XRN_LaCapture::GetDataEnd(int device) const {
  if (device == 0) return run_.dataEnd;
  return device > 0 && device < kMaxDevices ? run_.dataEndOf[size_t(device)] : -1;
}

qint64 XRN_LaCapture::GetBytesRead(int device) const {
  return device >= 0 && device < kMaxDevices ? run_.bytesRead[size_t(device)] : 0;
}

void XRN_LaCapture::SetGlitchFilter(const quint8* enables16, quint64 width) {
  std::memcpy(settings_.glitchFilter.data(), enables16, 16);
  for (int k = 0; k < 8; ++k) settings_.glitchFilter[size_t(16 + k)] = quint8(width >> (8 * k));
}

GlitchFilterSetting XRN_LaCapture::GetGlitchFilterSetting() const {
  GlitchFilterSetting g;
  std::memcpy(g.mask, settings_.glitchFilter.data(), GlitchFilterSetting::kMaskBytes);
  g.width = settings_.glitchFilter[16];
  return g;
}

void XRN_LaCapture::ApplyGlitchFilter(const GlitchFilterSetting& setting) {
  SetGlitchFilter(setting.mask, setting.width);
  emit sig_UpdateGlitchFilter(GlitchFilterText(TriggerClockRate(settings_.selectedRate), setting),
                              !GlitchFilterSetting::IsActive(setting));
  emit sig_UpdateGlitchFilterData(settings_.glitchFilter.data(), 16, settings_.glitchFilter[16]);
}

void XRN_LaCapture::SetDeskewSettings(const quint8* bytes136, bool enabled) {
  std::memcpy(settings_.deskew.data(), bytes136, kDeskewSize);
  settings_.deskewEnabled = enabled;
}

void XRN_LaCapture::SetSwFilterBlocks(const quint8* low160, const quint8* high128) {
  std::memcpy(settings_.swFilter.data(), low160, kSwFilterSize);
  std::memcpy(settings_.swFilterHigh.data(), high128, kSwFilterHighSize);
}

std::vector<DsoChannelWaveform>& XRN_LaCapture::GetSegmentRecords(int* count) {
  if (count) *count = dsoChannelCount_;
  return segments_;
}

qint64 XRN_LaCapture::NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

void XRN_LaCapture::WaitForDevice() const {
  if (commandSettleMs_ > 0) QThread::msleep(ulong(commandSettleMs_));
}

bool XRN_LaCapture::IsFullMaskAllowed() const {
  const int k = settings_.trigger.triggerType();
  return !IsHighRatePodB() && k != 17 && k != 18 && k != 19 && k != 22;
}

void XRN_LaCapture::ShowDeviceFailed(int device) {
  // Once per device and capture: the poll runs every 100 ms and a message
  // per tick would bury the page.
  if (device < 0 || device >= kMaxDevices || run_.deviceFailedShown[size_t(device)]) return;
  run_.deviceFailedShown[size_t(device)] = true;
  if (page_) page_->ShowDeviceFailed();
}
