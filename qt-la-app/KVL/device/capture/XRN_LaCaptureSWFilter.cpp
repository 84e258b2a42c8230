// The software glitch filter of a page: its setting in the page-file
// blocks, when a run is needed, and the run on the filter thread.
//
// Layout of the 160-byte block: bytes 0..127 the enables of channels 0..127,
// int32 unit at 128, double width at 136 (little-endian). The 128-byte
// second block holds the enables of channels 128..255 (a second device).
#include "device/capture/XRN_LaCapture.h"

#include <algorithm>

#include "core/UserNotice.h"
#include "device/wfm/SWFilterThread.h"
#include "device/wfm/WfmDataStore.h"

#include <QReadLocker>
#include <QtEndian>

#include <cstring>

namespace {
constexpr int kUnitOffset = 128;
constexpr int kWidthOffset = 136;
}  // namespace

void XRN_LaCapture::GetSWFilterSetting(quint8* enables256, int* unit, double* width) const {
  if (enables256) {
    std::memcpy(enables256, settings_.swFilter.data(), 128);
    std::memcpy(enables256 + 128, settings_.swFilterHigh.data(), 128);
  }
  if (unit) *unit = qFromLittleEndian<qint32>(settings_.swFilter.data() + kUnitOffset);
  if (width) *width = qFromLittleEndian<double>(settings_.swFilter.data() + kWidthOffset);
}

bool XRN_LaCapture::IsSWFilterActive() const {
  double width = 0;
  GetSWFilterSetting(nullptr, nullptr, &width);
  if (width == 0) return false;
  for (int i = 0; i < 128; ++i)
    if (settings_.swFilter[size_t(i)] || settings_.swFilterHigh[size_t(i)]) return true;
  return false;
}

bool XRN_LaCapture::onCheckSWFilterSetting(const quint8* flags128) {
  if (!flags128) return false;
  return std::any_of(flags128, flags128 + 128, [](quint8 flag) { return flag != 0; });
}

double XRN_LaCapture::SWFilterWidthPs(int unit, double width) const {
  switch (unit) {
    case 0:
      return settings_.selectedRate ? width * 1e12 / double(settings_.selectedRate) : 0;
    case 1:
      return width * 1e9;
    case 2:
      return width * 1e6;
    default:
      return width * 1000;
  }
}

QString XRN_LaCapture::onCalSWGlitchFilterDisplay() const {
  int unit = 0;
  double width = 0;
  GetSWFilterSetting(nullptr, &unit, &width);
  static const char* const kUnits[] = {"sample", "ms", "us", "ns"};
  return QString("%1 %2").arg(QString::number(width, 'g')).arg(unit >= 0 && unit <= 3 ? kUnits[unit] : "");
}

void XRN_LaCapture::ApplySWFilterSetting(const quint8* enables256, int unit, double width) {
  swSettingsChanged_ = true;
  onSWFilterUpdate(enables256, unit, width);
}

void XRN_LaCapture::on_UpdateSWFilter() {
  quint8 enables[kSwFilterChannels];
  int unit = 0;
  double width = 0;
  GetSWFilterSetting(enables, &unit, &width);
  onSWFilterUpdate(enables, unit, width);
}

void XRN_LaCapture::onSWFilterUpdate(const quint8* enables256, int unit, double width) {
  std::memcpy(settings_.swFilter.data(), enables256, 128);
  std::memcpy(settings_.swFilterHigh.data(), enables256 + 128, 128);
  qToLittleEndian<qint32>(unit, settings_.swFilter.data() + kUnitOffset);
  qToLittleEndian<double>(width, settings_.swFilter.data() + kWidthOffset);
  const bool active = IsSWFilterActive();
  emit sig_SWFilterDisplayUpdate(active ? onCalSWGlitchFilterDisplay() : QString("0"));
  // One run at a time: a request while one runs waits for the next trigger.
  const bool newData = swNewCapturePending_ && active;
  if (!(swSettingsChanged_ || newData) || !store_ || store_->Count() == 0 || swThread_) return;
  auto* thread = new SWFilterThread();
  emit sig_UpdateWFTConvertProgress(0, 17);
  thread->store = store_;
  thread->width = SWFilterWidthPs(unit, width);
  std::array<quint64, 3> shape{};
  {
    QReadLocker lock(&store_->lock);
    shape = {quint64(store_->Count()), store_->TimeStampAt(0), store_->TimeStampAt(store_->Count() - 1)};
  }
  thread->saveRaw = newData || shape != swRawOf_;
  swRawOf_ = shape;
  if (newData) swHighRateOfRun_ = settings_.podBRequested && settings_.selectedRate >= 2000000000ull;
  thread->podBOffset = swHighRateOfRun_;
  for (int i = 0; i < SWFilterThread::kMaxEnables; ++i) thread->enables[i] = enables256[i] ? 1 : 0;
  connect(thread, &SWFilterThread::sig_Init_Processing, this, &XRN_LaCapture::onSWFilterInitProcessing);
  connect(thread, &SWFilterThread::sig_Load_Processing, this, &XRN_LaCapture::onSWFilterLoadProcessing);
  connect(thread, &SWFilterThread::sig_Save_Processing, this, &XRN_LaCapture::onSWFilterSaveProcessing);
  connect(thread, &SWFilterThread::sig_Replace_Processing, this, &XRN_LaCapture::onSWFilterReplaceProcessing);
  connect(thread, &SWFilterThread::sig_UpdateSize, this, &XRN_LaCapture::onSWFilterUpdateSize);
  connect(thread, &QThread::finished, this, [this, thread] {
    swFailed_ = thread->Failed();
    if (swFailed_) swRawOf_ = {};
    if (swFailed_)
      ShowUserNotice(UserNoticeKind::Warning, tr("SWFilter"),
                     tr("The software glitch filter could not use its temporary files (%1); the capture was "
                        "left as it was.")
                         .arg(thread->FailureReason()));
    onSWFilterFinishProcessing();
  });
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  swThread_ = thread;
  swNewCapturePending_ = false;
  swSettingsChanged_ = false;
  thread->start(QThread::InheritPriority);
}

qint64 XRN_LaCapture::SWFilteredSampleCount() const {
  if (swThread_ || swFailed_ || !store_ || !IsSWFilterActive()) return 0;
  QReadLocker lock(&store_->lock);
  if (store_->Count() == 0) return 0;
  const std::array<quint64, 3> shape = {quint64(store_->Count()), store_->TimeStampAt(0),
                                        store_->TimeStampAt(store_->Count() - 1)};
  return shape == swRawOf_ ? store_->Count() : 0;
}

void XRN_LaCapture::onSWFilterInitProcessing() { emit sig_UpdateWFTConvertProgress(0, 17); }

void XRN_LaCapture::onSWFilterLoadProcessing(double progress) {
  emit sig_UpdateWFTConvertProgress(progress, 18);
}

void XRN_LaCapture::onSWFilterSaveProcessing(double progress) {
  emit sig_UpdateWFTConvertProgress(progress, 19);
}

void XRN_LaCapture::onSWFilterReplaceProcessing(double progress) {
  emit sig_UpdateWFTConvertProgress(progress, 20);
}

void XRN_LaCapture::onSWFilterUpdateSize(int size) { swLastSize_ = size; }

void XRN_LaCapture::onSWFilterFinishProcessing() {
  swThread_ = nullptr;
  ComputeChannelActivity();
  emit sig_UpdateWFTConvertProgress(0, IsSWFilterActive() ? 21 : 22);
}
