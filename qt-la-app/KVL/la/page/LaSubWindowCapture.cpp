// The capture road of the LA page: Go and Repeat start the capture
// controller on the page's device slots, its progress reaches the status
// bar, and "Capture Finished!!" (ClearRunning) hands the converted store to
// the waveform area. Repeat turns through page event 1005 until stopped.
#include "la/page/LaSubWindow.h"
#include "la/page/WaveformTrigLabels.h"
#include "la/reports/AdvSearchHandler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QReadLocker>
#include <QWriteLocker>

#include "device/DeviceApi.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "device/wfm/WfmStoreLocks.h"
#include "la/page/ApplyTriggerJson.h"
#include "la/page/LaTrigDecodeSource.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "trigger/level/LevelTriggerDialog.h"
#include "trigger/protocol/ProtocolTriggerPages.h"
#include "trigger/simple/SimpleTriggerDialog.h"
#include "trigger/statemachine/ClauseTriggerDialog.h"
#include "widgets/ZqTableView.h"

namespace {

// A demonstration capture announcing more samples than this is a mistake.
constexpr qint64 kMaxDemoSamples = qint64(1) << 31;

}  // namespace

void LaSubWindow::onStartCapture() {
  if (capturing_ || finishing_ || exporting_) return;
  if (IsDemoMode())
    StartDemoCapture();
  else
    StartDeviceCapture();
}

void LaSubWindow::onRepeatStartCapture() {
  if (capturing_ || exporting_) return;
  repeat_ = true;
  capture_->AdjustTriggerTimer(true);
  onStartCapture();
}

void LaSubWindow::StartDeviceCapture() {
  if (capture_->IsLiveMode()) {
    StartLiveCapture();
    return;
  }
  capturing_ = true;
  ReportsCaptureStarting();
  generated_ = false;
  ++captureCount_;
  lastProgress_ = 0;
  lastProgressFlag_ = 0;
  int vm[kMaxSlots];
  for (int i = 0; i < kMaxSlots; ++i) vm[i] = SlotNumber[i];
  capture_->setVMIndex(vm, qBound(1, SlotCount, kMaxSlots));
  capture_->on_setRepeatCapture(repeat_);
  toolBar_->SetCaptureRunning(true);
  area_->onStartCapture();
  area_->onClearWaveform();
  area_->ReallocateWfmList(false);
  for (int i = 0; i < qBound(1, SlotCount, kMaxSlots); ++i)
    if (SlotNumber[i] < kNoSlot) DeviceApi::paSetWatchDog(SlotNumber[i], 0);
  emit sig_CaptureEnable(true);
  capture_->BeginCapture();
}

void LaSubWindow::StartLiveCapture() {
  const QString refusal = capture_->LiveStartRefusal();
  if (!refusal.isEmpty()) {
    QMessageBox::warning(this, tr("Live Mode"), refusal);
    return;
  }
  capturing_ = true;
  ReportsCaptureStarting();
  generated_ = false;
  ++captureCount_;
  lastProgress_ = 0;
  lastProgressFlag_ = 0;
  int vm[kMaxSlots];
  for (int i = 0; i < kMaxSlots; ++i) vm[i] = SlotNumber[i];
  capture_->setVMIndex(vm, qBound(1, SlotCount, kMaxSlots));
  capture_->on_setRepeatCapture(false);
  repeat_ = false;
  toolBar_->SetCaptureRunning(true);
  EnsureChannelLabels(capture_->GetChannelCount());
  area_->onPrepareLiveCapture();
  for (int i = 0; i < qBound(1, SlotCount, kMaxSlots); ++i)
    if (SlotNumber[i] < kNoSlot) DeviceApi::paSetWatchDog(SlotNumber[i], 0);
  emit sig_CaptureEnable(true);
  capture_->BeginCapture();
  if (capture_->IsFwLoadFailed() || !capture_->IsRunning()) {
    // The device did not start: the run ends as a failed capture.
    area_->onStopCaptureEx(false);
    capturing_ = false;
    toolBar_->SetCaptureRunning(false);
    emit sig_CaptureEnable(false);
    onCaptureProgress(0, 28);
    return;
  }
  area_->onStartLiveCapture(capture_.get());
}

void LaSubWindow::on_LiveProgressUpdate() {
  if (!reportView_->isVisible()) return;
  reportView_->on_ReCalculateMaxRow();
  if (!reportView_->UserMoved()) reportView_->scrollToBottom();
}

void LaSubWindow::on_LiveThFinished() {
  // The area's end-of-run state ("Capture Finished!!").
  onCaptureProgress(0, 4);
  capture_->StopLiveThread();
  onFinishedCapture();
}

void LaSubWindow::on_SetLivePlay(bool fLivePlay) {
  if (fLivePlay && searchHandler_) searchHandler_->SetSearchViewChecked(false);
  if (fLivePlay && reportView_->isVisible()) reportView_->scrollToBottom();
}

LiveModeThreadHelper* LaSubWindow::LiveHelper() const { return area_->LiveHelper(); }

void LaSubWindow::StartDemoCapture() {
  // A demonstration model has no analyzer: it produces a fresh generated
  // capture and ends at once, through the same end as a device capture.
  capturing_ = true;
  ReportsCaptureStarting();
  ++captureCount_;
  toolBar_->SetCaptureRunning(true);
  emit sig_CaptureEnable(true);
  onCaptureProgress(1.0, 1);
  GenerateDemoCapture(demoLength_, quint32(DemoModelCode) + quint32(captureCount_));
  onCaptureProgress(1.0, 4);
  onFinishedCapture();
}

void LaSubWindow::onStopCapture() {
  exportAbort_ = true;
  repeat_ = false;
  repeatGap_.stop();
  capture_->on_setRepeatCapture(false);
  if (capture_->IsRunning()) capture_->StopCapture();
  if (capture_->IsLiveMode()) area_->onStopLiveCapture();
}

void LaSubWindow::onCaptureFwLoadFailed() {
  repeat_ = false;
  capture_->on_setRepeatCapture(false);
  if (capture_->IsLiveMode()) {
    area_->onStopLiveCapture();
    return;
  }
  if (!capture_->IsRunning() && capturing_) onFinishedCapture();
}

void LaSubWindow::onFinishedCapture() {
  if (!capturing_) return;
  finishing_ = true;
  if (capture_->IsFwLoadFailed()) repeat_ = false;
  if (repeat_ && !IsDemoMode() && !capture_->AdjustTriggerTimer(false)) onStopCapture();
  if (!IsDemoMode()) {
    EnsureChannelLabels(capture_->GetChannelCount());
    for (int i = 0; !repeat_ && i < qBound(1, SlotCount, kMaxSlots); ++i)
      if (SlotNumber[i] < kNoSlot) DeviceApi::paSetWatchDog(SlotNumber[i], 1);
    // The area enables its add and delete buttons only when the page no
    // longer counts as capturing.
    capturing_ = false;
    area_->onStopCaptureEx(!repeat_ && !capture_->IsLiveMode());
  }
  dataChanged_ = true;
  modified_ = true;
  capturing_ = false;
  finishing_ = false;
  RefreshView();
  ReportsCaptureFinished();
  // New data run through the software filter while it is on.
  if (!repeat_ && capture_->IsSWFilterActive()) capture_->on_UpdateSWFilter();
  if (repeat_) {
    repeatGap_.start(1);
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kRepeatEvent)));
    return;
  }
  toolBar_->SetCaptureRunning(false);
  emit sig_CaptureEnable(false);
  QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kRefreshEvent)));
}

bool LaSubWindow::event(QEvent* e) {
  if (e->type() == QEvent::Type(kRepeatEvent)) {
    // One turn of the repeat loop: wait for the gap and the decoders, then
    // start again while repeating; a stop in the gap ends the run.
    if (!repeat_) {
      toolBar_->SetCaptureRunning(false);
      emit sig_CaptureEnable(false);
    } else if (repeatGap_.isActive() || area_->IsDecodeRunning()) {
      QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kRepeatEvent)));
    } else {
      onStartCapture();
    }
    return true;
  }
  if (e->type() == QEvent::Type(kRefreshEvent)) {
    area_->update();
    return true;
  }
  return VirtualSubWindow::event(e);
}

void LaSubWindow::EnsureChannelLabels(int channels) {
  channels = qBound(1, channels, 128);
  if (area_->LabelCount() == channels) return;
  while (area_->LabelCount() > 0) area_->DeleteLabel(0);
  for (int c = 0; c < channels; ++c) area_->AddChannelLabel(QString("CH%1").arg(c), c);
}

void LaSubWindow::GenerateDemoCapture(qint64 sampleCount, quint32 seed) {
  const qint64 n = qBound<qint64>(0, sampleCount, kMaxDemoSamples - 1);
  if (n > 0) demoLength_ = n;
  EnsureChannelLabels(qBound(1, ChannelCount, 8));
  area_->onClearWaveform();
  area_->ReallocateWfmList(false);
  WfmDataStore* store = area_->DataStore();
  const quint64 step = SampleRateHz > 0 ? quint64(1000000000000LL / SampleRateHz) : 10000;
  {
    // The area keeps runs: only the samples where a channel changes
    // become records, and the last sample closes the capture.
    QWriteLocker lock(&store->lock);
    store->SetSampleBits(8);
    quint32 noise = seed ? seed : 1;
    int last = -1;
    uchar v = 0;
    for (qint64 i = 0; i < n; ++i) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      v = 0;
      for (int c = 0; c < 7; ++c) v |= uchar(((i >> (c + 1)) & 1) << c);
      v |= uchar((noise & 1) << 7);
      if (v == last) continue;
      store->AppendSample(quint64(i) * step, &v, 1);
      last = v;
    }
    if (n > 0) store->AppendSample(quint64(n) * step, &v, 1);
  }
  generated_ = true;
  dataChanged_ = true;
  modified_ = true;
  area_->OnCaptureStored();
  area_->RecalcLayout(true);
  if (n > 0) area_->SetDisplayRange(0, qMin<qint64>(n, 2000) * qint64(step));
}

qint64 LaSubWindow::SampleCount() const {
  // A live run appends meanwhile.
  WfmStoreReadLock lock(*area_->DataStore());
  return area_->DataStore()->Count();
}

bool LaSubWindow::AskMaximizePreTrigger() {
  return QMessageBox::question(this, tr("Manual Trigger"),
                               tr("Do you wish to change the Trigger Position setting to 99% to maximize the "
                                  "Pre-Trigger memory size?"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool LaSubWindow::AskDiscardImportedTrigger() {
  return QMessageBox::question(
             this, tr("Trigger JSON"),
             tr("Imported trigger JSON is active. Apply trigger UI settings and discard the imported JSON?"),
             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

LevelTriggerEdit::Result LaSubWindow::EditLevelTrigger(LevelTriggerEdit& edit) {
  const WaveformTrigLabels labels(area_);
  return RunLevelTriggerDialog(edit, this, &labels);
}

ProtocolTriggerEdit::Result LaSubWindow::EditProtocolTrigger(ProtocolTriggerEdit& edit) {
  LaTrigDecodeSource decoders(area_);
  return RunProtocolTriggerPage(edit, this, &decoders);
}

int LaSubWindow::ApplySettingsJson(const QByteArray& payload) {
  return ApplyTriggerJson(capture_.get(), payload);
}

LevelTriggerEdit::Result LaSubWindow::EditSimpleTrigger(SimpleTriggerEdit& edit) {
  return RunSimpleTriggerDialog(edit, this);
}

LevelTriggerEdit::Result LaSubWindow::EditClauseTrigger(ClauseTriggerEdit& edit) {
  return RunClauseTriggerDialog(edit, ClauseLabels(), this);
}

QVector<ClauseLabel> LaSubWindow::ClauseLabels() const {
  const WaveformTrigLabels labels(area_);
  QVector<ClauseLabel> out;
  for (int i = 0; i < labels.TrigLabelCount(); ++i) {
    const TrigLabel l = labels.TrigLabelAt(i);
    out.append({l.name.toLatin1(), l.kind, l.channels});
  }
  return out;
}

void LaSubWindow::ShowDeviceFailed() {
  if (deviceFailedBox_) return;
  auto* box =
      new QMessageBox(QMessageBox::NoIcon, tr("Device failed"),
                      tr("Detecting device memory status failed, please contact your sales for detail "
                         "information!"),
                      QMessageBox::Ok);
  box->setFont(QFont("Arial", 9));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(true);
  deviceFailedBox_ = box;
  box->open();
}
