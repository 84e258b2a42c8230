// Capture control of a protocol-analyzer page: starting a run on its own
// capture thread, the once-a-second check of the run against the limits of
// the protocol's settings, the repetition steps that save and flush the
// report and go on, and the stop that joins the capture thread.
#include "pa/page/PASubWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <cstring>

#include "ZqLARunCodes.h"
#include "core/lists/zQListFileExt.h"
#include "core/pagefile/zQDataStream.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "device/capture/DeviceCapabilities.h"
#include "pa/PAReportRecord.h"
#include "pa/capture/PACapture.h"
#include "pa/capture/PALaDecoderRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolLookups.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"
#include "pages/PageHost.h"
#include "zqplatform/MemoryStatus.h"

namespace {

constexpr int kParamBytes = 40960;
constexpr int kRefreshMs = 500;
constexpr int kEdpMainLink = 0x210044C;
constexpr int kEdpLabelFirmware = 0x210047E;
constexpr int kEdpPlainFirmware = 0x21004E2;
constexpr qint64 kHighRate = 2000000000;
constexpr int kMaxRecordLimit = 50000000;
constexpr int kRowsPerMemoryCheck = 1000000;
constexpr qint64 kLowMemoryMb = 2000;
const char* const kGreen = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204)";

// Settings-record offsets.
constexpr int kOffMode = 276;
constexpr int kOffHighRate = 56;
constexpr int kOffRepeat = 284;
constexpr int kOffRepeatTimes = 288;
constexpr int kOffDeviceRam = 300;
constexpr int kOffDeviceRamShare = 304;
constexpr int kOffLineStop = 312;
constexpr int kOffLineChoice = 316;
constexpr int kOffLineCustom = 320;
constexpr int kOffMonitorRepeat = 332;
constexpr int kOffMonitorTimes = 336;
constexpr int kOffMonitorWaitMode = 352;

std::function<bool()>& DiskSpaceTest() {
  static std::function<bool()> test;
  return test;
}

std::function<qint64()>& AvailableMemoryTest() {
  static std::function<qint64()> test;
  return test;
}

std::atomic<int> stopWaitLimitMs{30000};

bool HasDiskSpace() { return DiskSpaceTest() ? DiskSpaceTest()() : WorkFolderHasSpace(); }

qint64 AvailableMemoryMb() {
  if (AvailableMemoryTest()) return AvailableMemoryTest()();
  return qint64(zqplatform::availablePhysicalBytes() / (1024 * 1024));
}

qint32 Int32At(const QByteArray& record, int offset) {
  return offset + 4 <= record.size() ? qFromLittleEndian<qint32>(record.constData() + offset) : 0;
}

bool ByteAt(const QByteArray& record, int offset) { return offset < record.size() && record[offset] != 0; }

}  // namespace

void PASubWindow::SetDiskSpaceTest(std::function<bool()> test) { DiskSpaceTest() = std::move(test); }
void PASubWindow::SetAvailableMemoryTest(std::function<qint64()> mb) {
  AvailableMemoryTest() = std::move(mb);
}
void PASubWindow::SetStopWaitLimitMs(int ms) { stopWaitLimitMs.store(ms); }

int PASubWindow::CaptureFirmwareId(int protocolId, int labelChoice) {
  switch (protocolId) {
    case 890:
    case 1890:
    case 2530:
    case 3030:
      return kNoFirmware;
    default:
      break;
  }
  return protocolId == kEdpMainLink && labelChoice != 0 ? kEdpLabelFirmware : protocolId;
}

int PASubWindow::RingSizeFor(qint64 memoryBytes) {
  int ring = 0x10000;
  if (memoryBytes <= 0) return ring;
  for (qint64 size = memoryBytes; size < 4096 && ring > 1; size *= 2) ring /= 2;
  return ring;
}

void PASubWindow::LoggerPageFileName(const QString& logPath, QString& pagePath) {
  int cut = logPath.indexOf(QStringLiteral(".tmp"));
  if (cut < 0) cut = logPath.indexOf(QStringLiteral(".LOG"));
  pagePath = (cut < 0 ? logPath : logPath.left(cut)) + QStringLiteral(".KWF");
}

QByteArray PASubWindow::StoredSettings() const {
  QByteArray record(kParamBytes, '\0');
  if (store_ && store_->Has(int(ProtocolId))) {
    const int size = store_->RecordSize(int(ProtocolId));
    if (size > 0 && size <= kParamBytes) store_->GetRecord(int(ProtocolId), record.data());
  }
  return record;
}

QByteArray PASubWindow::CurrentSettings() {
  QByteArray record(kParamBytes, '\0');
  if (context_->IsReady()) context_->GetParam(record.data(), record.size());
  return record;
}

bool PASubWindow::GetConvertInfo(int* protocolId, quint64* sampleRate, int* value24, short* channelPairs,
                                 bool* flag8, short* value10) {
  const QByteArray record = CurrentSettings();
  if (protocolId) *protocolId = int(ProtocolId);
  if (flag8) *flag8 = record.at(8) != 0;
  if (value24) *value24 = qFromLittleEndian<qint32>(record.constData() + 24);
  if (value10) *value10 = qFromLittleEndian<qint16>(record.constData() + 10);
  if (sampleRate) *sampleRate = qFromLittleEndian<quint64>(record.constData() + 16);
  if (!channelPairs) return true;
  constexpr int kChannels = PALaDecoderRecord::kSlots;
  for (int k = 0; k < kChannels; ++k) channelPairs[k] = -1;
  // 16 decoder records, then the names at 8192 and the display texts at
  // 8704 of the decoder buffer.
  QByteArray decoders(16384, '\0');
  std::memset(decoders.data() + PALaDecoderRecord::kSlotsAt, 0xFF, size_t(2 * kChannels));
  QString names[16], texts[16];
  texts[0] = QStringLiteral("Decode");
  context_->MakeLADecoders(decoders.data(), 8192, names, texts);
  PALaDecoderRecord first;
  std::memcpy(first.bytes, decoders.constData(), sizeof first.bytes);
  for (int k = 0; k + 1 < kChannels; k += 2) {
    if (first.Slot(k) == -1) break;
    channelPairs[k] = first.Slot(k);
    channelPairs[k + 1] = first.Slot(k + 1);
  }
  return true;
}

int PASubWindow::StoredLabelChoice() const { return store_ ? store_->LAModeFlag(int(ProtocolId)) : 0; }

bool PASubWindow::IsHighRateCapture() {
  const QByteArray record = CurrentSettings();
  const qint64 rate = qFromLittleEndian<qint64>(record.constData() + 16);
  return rate >= kHighRate && (record[kOffHighRate] & 1) != 0;
}

bool PASubWindow::IsProbeConnected() {
  if (SlotNumber[0] >= kNoSlot) return false;
  int32_t value = 0;
  DeviceApi::paGetInfo(SlotNumber[0], zqlarun::kInfoMainListCount, &value);
  return value > 0;
}

bool PASubWindow::CheckCaptureSettings() {
  // The probe check of the logic-analyzer pages is not available to this
  // area; a page whose device offers protocol capture is ready to run.
  return true;
}

QByteArray PASubWindow::BuildSettingsImage() {
  QByteArray image;
  zQDataStream stream(&image, QIODevice::WriteOnly);
  SaveSettingsToStream(&stream);
  return image;
}

void PASubWindow::AutoSave(bool paLogger) {
  if (PageHost* host = Host()) host->AutoSavePage(SubWindow(), paLogger);
}

void PASubWindow::SetTablesEnabled(bool enabled) {
  ui_->tableView->setEnabled(enabled);
  ui_->tableView_2->setEnabled(enabled);
}

void PASubWindow::ClearReport() {
  bool filtering[2] = {};
  for (int t = 0; t < 2; ++t) {
    filtering[t] = filterModel_[t]->HasHideWorker();
    if (filtering[t]) filterModel_[t]->StopHideItems();
    {
      QMutexLocker lock(&listMutex_[t]);
      reportList_[t]->Clear();
    }
    dataModel_[t]->Reset();
  }
  if (context_->IsReady()) context_->ResetData();
  for (int t = 0; t < 2; ++t)
    if (filtering[t]) filterModel_[t]->StartHideItems();
}

void PASubWindow::onCapturePause() {
  if (refreshTimer_->isActive())
    refreshTimer_->stop();
  else
    refreshTimer_->start(kRefreshMs);
}

void PASubWindow::onCaptureStart() {
  if (running_.load() || captureThread_) return;
  BreakBackgroundThread();
  const QByteArray stored = StoredSettings();
  if (store_ && store_->Has(int(ProtocolId))) operatingMode_ = Int32At(stored, kOffMode);
  if (operatingMode_ == 0 && int(ProtocolId) == kEdpMainLink && SlotNumber[0] < kNoSlot) {
    // The eDP settings record and its firmware-variant byte belong to the
    // eDP module; without it the label choice alone decides.
    const uint first = StoredLabelChoice() == 0 ? uint(kEdpPlainFirmware) : uint(kEdpLabelFirmware);
    SelectDeviceProtocol(SlotNumber[0], first);
    if (first == uint(kEdpPlainFirmware)) SelectDeviceProtocol(SlotNumber[0], uint(kEdpMainLink));
  }
  AutoSaveCounter = 0;
  StartCapture();
}

void PASubWindow::StartCapture() {
  if (SlotNumber[0] >= kNoSlot || !CheckCaptureSettings()) return;
  refreshTimer_->start(kRefreshMs);
  forcedStopNegative_ = false;
  ringSize_ = RingSizeFor(GetDeviceMemorySize(SlotNumber[0]));
  packetLabel_->setStyleSheet(kGreen);

  const QByteArray stored = StoredSettings();
  qint32 deviceSlots[PACapture::kMaxDevices + 1];
  int devices = 0;
  for (int i = 0; i < SlotCount && i < PACapture::kMaxDevices; ++i)
    if (SlotNumber[i] < kNoSlot) deviceSlots[devices++] = SlotNumber[i];
  for (int i = devices; i <= PACapture::kMaxDevices; ++i) deviceSlots[i] = -1;
  const bool demo = SlotSerial[0].isEmpty() && DemoModelCode > 0;
  captureThread_ = new QThread;
  capture_ = new PACapture(deviceSlots, demo ? -devices : devices, context_, captureThread_, operatingMode_,
                           nullptr, nullptr);
  capture_->moveToThread(captureThread_);

  connect(captureThread_, &QThread::started, capture_, &PACapture::process);
  // The page deletes the worker and its thread once the thread has ended,
  // so that nothing the page still holds can go away under it.
  connect(capture_, &PACapture::finished, captureThread_, &QThread::quit, Qt::DirectConnection);
  connect(capture_, &PACapture::finished, this, &PASubWindow::SetCaptureThreadStop, Qt::QueuedConnection);
  connect(capture_, &PACapture::SetRunning, this, &PASubWindow::SetCaptureRunning, Qt::DirectConnection);
  connect(capture_, &PACapture::ClearRunning, this, &PASubWindow::ClearCaptureRunning, Qt::DirectConnection);
  connect(capture_, &PACapture::ClearRunning, this, &PASubWindow::UpdateDataModelUI, Qt::QueuedConnection);
  connect(capture_, &PACapture::AddRow, this, &PASubWindow::AddRow, Qt::DirectConnection);
  connect(capture_, &PACapture::AddRowWfm, this, &PASubWindow::AddRowWfm, Qt::DirectConnection);
  connect(capture_, &PACapture::EndAdd, this, &PASubWindow::EndAddRow, Qt::QueuedConnection);
  connect(capture_, &PACapture::DataChange, this, &PASubWindow::OnNeedRepiant, Qt::QueuedConnection);
  connect(capture_, &PACapture::sigDataLost, this, &PASubWindow::OnDataLost, Qt::QueuedConnection);
  connect(capture_, &PACapture::sig_SetCaptureForceStop, this, &PASubWindow::onSetCaptureForceStop,
          Qt::QueuedConnection);

  if (operatingMode_ == 3) DeviceApi::paEnableDL_FW(true);
  const int firmware = CaptureFirmwareId(int(ProtocolId), StoredLabelChoice());
  const QByteArray current = CurrentSettings();
  const quint64 rate = qFromLittleEndian<quint64>(current.constData() + 16);
  if (firmware != kNoFirmware)
    for (int i = 0; i < devices; ++i)
      SelectDeviceProtocolEx(deviceSlots[i], uint32_t(firmware), rate, IsHighRateCapture());

  SetModel();
  recordLimit_ = ComputeRecordLimit();
  capture_->SetLineLimit(recordLimit_);

  ClearReport();
  if (store_ && store_->IndexOf(int(ProtocolId)) >= 0)
    store_->FreeStatLists(store_->IndexOf(int(ProtocolId)));
  ResetBookmarkLists();
  liveTrigInfo_ = QRX_FW_TRIG_INFO{};
  deviceMemoryFull_ = false;
  emit sig_SetEnableCaptureBtn(false);
  emit sig_CaptureEnable(true);

  const bool repeats = [&] {
    switch (operatingMode_) {
      case 0:
        return ByteAt(stored, kOffRepeat);
      case 1:
      case 3:
        return false;
      case 2:
        return Int32At(stored, kOffMonitorWaitMode) != 1 || ByteAt(stored, kOffMonitorRepeat);
      default:
        return false;
    }
  }();
  AppendMarkerRow(repeats ? QStringLiteral("Repetitive %1 times").arg(AutoSaveCounter + 1)
                          : QStringLiteral("Capture Started"),
                  quint64(-1));
  if (demo) AppendMarkerRow(QStringLiteral("Demo mode"), quint64(-1));

  dataLost_ = 0;
  elapsedText_.clear();
  ClearStatistics(-1);
  followLatest_[0] = followLatest_[1] = true;
  liveUpdate_[0] = liveUpdate_[1] = true;
  for (PADataModel* model : dataModel_) model->liveUpdates = true;
  threadFinished_.store(false);
  forcedStopPresent_ = false;
  limitReached_ = false;
  stopRequested_ = false;
  rowsAtMemoryCheck_ = 0;
  statusTimer_->start();
  captureThread_->start(QThread::InheritPriority);
  captureThread_->setPriority(QThread::NormalPriority);
  emit sig_CaptureEnable(true);
}

void PASubWindow::SetCaptureRunning() {
  // Reached in the worker's thread: the flags first, the widgets later.
  running_.store(true);
  QMetaObject::invokeMethod(
      this,
      [this] {
        captureStart_ = lastStartStop_ = QDateTime::currentDateTime();
        limitReached_ = false;
        paused_ = false;
        stopRequested_ = false;
        if (operatingMode_ != 1 && operatingMode_ != 3) emit sig_SetEnableCaptureBtn(true);
      },
      Qt::QueuedConnection);
}

void PASubWindow::ClearCaptureRunning() {
  // The worker pointer stays: StopCapture may still be using it, and the
  // worker goes only once its thread has finished.
  running_.store(false);
  QMetaObject::invokeMethod(
      this,
      [this] {
        lastStartStop_ = QDateTime::currentDateTime();
        OnCaptureStoppedUI();
      },
      Qt::QueuedConnection);
}

void PASubWindow::OnCaptureStoppedUI() {
  if (PageHost* host = Host()) host->PageCaptureStopped(this);
  StoreStatItems();
}

void PASubWindow::SetCaptureThreadStop() {
  threadFinished_.store(true);
  running_.store(false);
  // A run that ended by itself has no StopCapture to tidy up after it.
  if (!stopping_) {
    statusTimer_->stop();
    refreshTimer_->stop();
    EndCaptureThread();
    SetIdleActions();
    emit sig_CaptureEnable(false);
    SetTablesEnabled(true);
    RefreshView();
  }
}

void PASubWindow::EndCaptureThread() {
  if (!captureThread_) return;
  if (capture_) {
    capture_->AbortUiUpdate();
    capture_->SetStopRequest(false);
  }
  captureThread_->quit();
  captureThread_->wait();
  // The run's own end mark orders its last use of the worker before the
  // delete.
  while (capture_ && threadFinished_.load() && !capture_->RunEnded()) QThread::msleep(1);
  delete capture_;
  capture_ = nullptr;
  delete captureThread_;
  captureThread_ = nullptr;
}

int PASubWindow::ComputeRecordLimit() {
  const QByteArray stored = StoredSettings();
  int limit;
  if (operatingMode_ != 2 && ByteAt(stored, kOffLineStop)) {
    switch (Int32At(stored, kOffLineChoice)) {
      case 1:
        limit = kMaxRecordLimit;
        break;
      case 2:
        limit = 10000;
        break;
      default:
        limit = qBound(1, Int32At(stored, kOffLineCustom), kMaxRecordLimit);
        break;
    }
  } else {
    const quint64 totalMb = zqplatform::totalPhysicalBytes() / (1024 * 1024);
    limit = totalMb < 8193 ? 17510400 : 70041600;
  }
  rowsAtMemoryCheck_ = 0;
  return limit;
}

bool PASubWindow::GetRepeatPlan(int* repeatCount) {
  if (deviceMemoryFull_) return false;
  const QByteArray stored = StoredSettings();
  switch (operatingMode_) {
    case 0:
      if (limitReached_) {
        *repeatCount = 0;
        return true;
      }
      if (!ByteAt(stored, kOffRepeat)) return false;
      *repeatCount = Int32At(stored, kOffRepeatTimes);
      return true;
    case 1:
    case 3:
      return limitReached_;
    case 2:
      if (Int32At(stored, kOffMonitorWaitMode) == 1) {
        if (!ByteAt(stored, kOffMonitorRepeat)) return false;
        *repeatCount = Int32At(stored, kOffMonitorTimes);
        return true;
      }
      *repeatCount = 0;
      return true;
    default:
      return false;
  }
}

void PASubWindow::UpdateCaptureProgress() {
  UpdateBufferingProgress();
  UpdateDeviceProgress();
  if (capture_) CheckCaptureLimits();
}

void PASubWindow::CheckCaptureLimits() {
  if (!running_.load() || stopRequested_) return;
  const QByteArray stored = StoredSettings();
  if (liveTrigInfo_.FirstMarkerValid()) {
    if (liveTrigInfo_.MemoryFull()) {
      stopRequested_ = true;
      deviceMemoryFull_ = true;
      emit sig_StopCapture(true);
      return;
    }
    if (operatingMode_ == 0 && ByteAt(stored, kOffDeviceRam) &&
        deviceMemoryFill_ >= Int32At(stored, kOffDeviceRamShare))
      stopRequested_ = true;
  }
  if (!HasDiskSpace()) {
    stopRequested_ = true;
    emit sig_StopCapture(false);
    return;
  }
  const int rows = MainRecordCount();
  bool memoryLow = false;
  if (rows - rowsAtMemoryCheck_ > kRowsPerMemoryCheck) {
    rowsAtMemoryCheck_ = rows;
    memoryLow = AvailableMemoryMb() < kLowMemoryMb;
  }
  if (rows >= recordLimit_ || memoryLow) {
    stopRequested_ = true;
    if (operatingMode_ != 0) {
      if (deviceMemoryFull_)
        limitReached_ = true;
      else if (operatingMode_ == 2)
        limitReached_ = Int32At(stored, kOffMonitorWaitMode) == 1 && !ByteAt(stored, kOffMonitorRepeat);
      else
        limitReached_ = true;
    }
  }
  if (stopRequested_) {
    int repeatCount = 0;
    if (GetRepeatPlan(&repeatCount)) {
      if (!PauseCaptureRunning()) emit sig_StopCapture(false);
      stopRequested_ = false;
    } else {
      emit sig_StopCapture(false);
    }
    zqplatform::trimProcessMemory();
    rowsAtMemoryCheck_ = 0;
  }
}

bool PASubWindow::PauseCaptureRunning() {
  if (!running_.load()) return false;
  int n = 0;
  if (!GetRepeatPlan(&n)) n = 0;
  if (n != 0 && n == AutoSaveCounter + 1) return false;

  paused_ = !paused_;
  if (operatingMode_ == 0)
    for (int i = 0; i < SlotCount; ++i)
      if (SlotNumber[i] < kNoSlot) DeviceApi::paPauseReadQueue(SlotNumber[i], true);
  onCapturePause();
  SetTablesEnabled(false);
  liveUpdate_[0] = liveUpdate_[1] = false;
  for (PADataModel* model : dataModel_) model->liveUpdates = false;
  // A toggle would resume a decode worker that started after the pause
  // request, or that a logger run keeps paused, instead of pausing it, and
  // the worker would feed the protocol while its report is flushed.
  const bool uiWasPaused = capture_ && capture_->IsUiPaused();
  if (capture_) capture_->SetUiPaused(true);

  AutoSave(false);
  ClearReport();
  AppendMarkerRow(QStringLiteral("Repetitive %1 times").arg(AutoSaveCounter + 1), quint64(-1));

  if (capture_) capture_->SetUiPaused(uiWasPaused);
  const bool follow[2] = {followLatest_[0], followLatest_[1]};
  ResetBookmarkLists();
  // Both tables follow the run again; a two-view protocol's second table
  // would otherwise stay frozen after the first repetition.
  liveUpdate_[0] = liveUpdate_[1] = true;
  for (PADataModel* model : dataModel_) model->liveUpdates = true;
  ReloadProtocolFilter();
  RefreshTables();
  SetTablesEnabled(true);
  onCapturePause();
  followLatest_[0] = follow[0];
  followLatest_[1] = follow[1];
  if (operatingMode_ == 0)
    for (int i = 0; i < SlotCount; ++i)
      if (SlotNumber[i] < kNoSlot) DeviceApi::paPauseReadQueue(SlotNumber[i], false);
  paused_ = !paused_;
  SetModified(true);
  return true;
}

void PASubWindow::DoDir_PauseCaptureRunning(bool* pBusyFlag, bool fLastFile) {
  AutoSave(true);
  if (!fLastFile) {
    ClearReport();
    AppendMarkerRow(QStringLiteral("Repetitive %1 times").arg(AutoSaveCounter + 1), quint64(-1));
    SetModified(true);
  }
  if (pBusyFlag) *pBusyFlag = false;
}

bool PASubWindow::WaitCaptureFinished() {
  QElapsedTimer clock;
  clock.start();
  while (!threadFinished_.load()) {
    if (clock.elapsed() > stopWaitLimitMs.load()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!threadFinished_.load()) QThread::msleep(1);
  }
  return true;
}

void PASubWindow::StopCapture(int fDevFull) {
  if (!running_.load() && !capture_) return;
  stopping_ = true;
  SetTablesEnabled(false);
  emit sig_SetEnableCaptureBtn(false);
  const bool hadWorker = capture_ != nullptr;
  if (capture_) {
    if (limitReached_)
      capture_->RequestDrainStop();
    else
      capture_->SetStopRequest(fDevFull != 0);
  }
  stopRequested_ = true;
  if (hadWorker && !WaitCaptureFinished()) {
    qWarning("protocol capture of page %d did not end within %d ms", PageNumber, stopWaitLimitMs.load());
    emit sig_CaptureStuck();
  }
  statusTimer_->stop();
  if (hadWorker)
    AppendMarkerRow(
        HasDiskSpace() ? QStringLiteral("Capture Stopped") : QStringLiteral("Disk space less then 100MB"),
        quint64(-1));

  const QByteArray stored = StoredSettings();
  bool repeatTest = false;
  switch (operatingMode_) {
    case 0:
      repeatTest = limitReached_ || ByteAt(stored, kOffRepeat);
      break;
    case 1:
    case 3:
      repeatTest = limitReached_;
      break;
    case 2:
      repeatTest = Int32At(stored, kOffMonitorWaitMode) != 1 || ByteAt(stored, kOffMonitorRepeat);
      break;
    default:
      break;
  }
  if (!deviceMemoryFull_ && repeatTest) {
    int repeatCount = 0;
    GetRepeatPlan(&repeatCount);
    if (repeatCount != AutoSaveCounter) AutoSave(false);
  }
  if (threadFinished_.load()) EndCaptureThread();
  running_.store(false);
  refreshTimer_->stop();
  stopping_ = false;
  SetIdleActions();
  SetTablesEnabled(true);
  RefreshView();
  emit sig_CaptureEnable(false);
}

void PASubWindow::onCaptureStopCheck() { onCaptureStopCheck(false); }

void PASubWindow::onCaptureStopCheck(bool fDevFull) {
  switch (operatingMode_) {
    case 2:
      if (capture_) capture_->EndMonitorWait();
      StopCapture(false);
      break;
    case 3:
      StopCapture(false);
      break;
    default:
      StopCapture(fDevFull);
      break;
  }
}

void PASubWindow::onSetCaptureForceStop(QRX_FW_TRIG_INFO Info) {
  forcedStopPresent_ = true;
  forcedStopCopy_ = Info;
}

void PASubWindow::OnSetEnableCaptureBtn(bool enable) {
  runAction_->setEnabled(!captureThread_);
  stopAction_->setEnabled(enable);
}

void PASubWindow::SetIdleActions() {
  runAction_->setEnabled(true);
  stopAction_->setEnabled(false);
}

void PASubWindow::OnDataLost(int iCnt) { dataLost_ = iCnt; }

// Rows come from the protocol module, never through these signals: a
// worker that sends any is stopped. They arrive in the worker's thread, and
// the stop must run in the page's.
void PASubWindow::AddRow(QList<QVariant>*) {
  QMetaObject::invokeMethod(
      this, [this] { emit sig_StopCapture(false); }, Qt::QueuedConnection);
}

void PASubWindow::AddRowWfm(QList<QVariant>* qWfmList, QList<QVariant>*) { AddRow(qWfmList); }

void PASubWindow::EndAddRow() { ScheduleRefresh(); }

void PASubWindow::on_ShowWarning(QString strTitle, QString stText) {
  QMessageBox box(QMessageBox::Warning, strTitle, stText, QMessageBox::Ok);
  box.exec();
}

void PASubWindow::on_ShowExtraRuntimeWnd(int iIndex) {
  if (iIndex == 256) ui_->filterWidget->setVisible(!ui_->filterWidget->isVisible());
}

void PASubWindow::AppendMarkerRow(const QString& text, quint64 header) {
  if (!dataModel_[0] || graphMode_ != 0) return;
  for (int t = 0; t < (singleTable_ ? 1 : qMin(tableCount_, 2)); ++t) {
    PAReportRecord row;
    row.timeStamp = header;  // all ones: the row has no time
    row.flags = 1;
    // The text goes into the table's last column.
    const int columns = context_->ColumnCount(t);
    const int cell = qBound(0, columns - 2, PAReportRecord::kCellCount - 1);
    row.cells[cell] = QStringLiteral("*** ") + text;
    AddRecord(t, row);
  }
  contentChanged_ = true;
  SetModified(true);
  ScheduleRefresh();
}
