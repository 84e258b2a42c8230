#include "pa/capture/PACapture.h"

#include "core/DeviceModelCodes.h"
#include "core/WorkDirectories.h"
#include "core/logging/cSystemLog.h"
#include "core/pagefile/zQDataStream.h"
#include "pa/capture/PACaptureUI.h"
#include "pa/capture/cPALogger.h"
#include "pa/capture/cPAMonitor.h"
#include "pa/capture/paFileShare.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/records/PADataModel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaObject>

#include <mutex>

std::atomic<int> PACapture::runCounter_{0};

namespace {

std::mutex hookMutex;
std::function<bool()>& KernelTest() {
  static std::function<bool()> test = [] { return IsKernelVersion5(); };
  return test;
}
std::function<qint64()>& Clock() {
  static std::function<qint64()> clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
  return clock;
}

QString& WorkFolder() {
  static QString folder;
  return folder;
}

}  // namespace

void PACapture::SetWorkFolder(const QString& folder) {
  std::lock_guard<std::mutex> lock(hookMutex);
  WorkFolder() = folder;
}

void PACapture::SetKernelVersionTest(std::function<bool()> test) {
  std::lock_guard<std::mutex> lock(hookMutex);
  KernelTest() = test ? std::move(test) : [] { return IsKernelVersion5(); };
}

void PACapture::SetClock(std::function<qint64()> msClock) {
  std::lock_guard<std::mutex> lock(hookMutex);
  Clock() = msClock ? std::move(msClock) : [] { return QDateTime::currentMSecsSinceEpoch(); };
}

qint64 PACapture::NowMs() const {
  std::lock_guard<std::mutex> lock(hookMutex);
  return Clock()();
}

PACapture::PACapture(const qint32* deviceSlots, qint32 deviceCount, PAProtocolContext* context,
                     QThread* captureThread, qint32 mode, cPALogger* logger, cPAMonitor* monitor)
    : logger_(logger), monitor_(monitor), context_(context), captureThread_(captureThread), mode_(mode) {
  demo_ = deviceCount <= 0;
  deviceCount_ = qMin(qAbs(deviceCount), kMaxDevices);
  for (int i = 0; i <= kMaxDevices; ++i) deviceSlots_[i] = -1;
  for (int i = 0; i < deviceCount_; ++i) deviceSlots_[i] = deviceSlots ? deviceSlots[i] : i;
  runCounter_.fetch_add(1);
  CreateWorkFiles();
  decodeThread_ = new QThread;
  ui_->moveToThread(decodeThread_);
  if (mode_ == LoggerToSsd)
    connect(decodeThread_, &QThread::started, ui_, &PACaptureUI::processReadAndUI_SSD);
  else
    connect(decodeThread_, &QThread::started, ui_, &PACaptureUI::processReadAndUI);
  connect(ui_, &PACaptureUI::finished, decodeThread_, &QThread::quit);
  connect(ui_, &PACaptureUI::finished, ui_, &QObject::deleteLater);
  connect(ui_, &PACaptureUI::finished, this, &PACapture::CaptutrUIStopped, Qt::DirectConnection);
  connect(ui_, &PACaptureUI::sig_WaveProgress, this, &PACapture::OnWaveProgress);
  connect(ui_, &PACaptureUI::sig_SetTotalTimeStamp, this, &PACapture::onSetTotalTimeStamp,
          Qt::DirectConnection);
  bool kernel5;
  {
    std::lock_guard<std::mutex> lock(hookMutex);
    kernel5 = KernelTest()();
  }
  workingPriority_ = kernel5 ? QThread::NormalPriority : QThread::HighPriority;
}

PACapture::PACapture(PAProtocolContext* context, PADataModel* mainModel, WfmDataStore* store,
                     PADataModel* secondModel)
    : replayModel_(mainModel), context_(context) {
  deviceCount_ = 1;
  for (int i = 0; i <= kMaxDevices; ++i) deviceSlots_[i] = -1;
  replayBuffer_ = new char[kReplayBlock];
  context_->SetWaveformTargets(mainModel ? mainModel->ReportList() : nullptr, store, nullptr,
                               secondModel ? secondModel->ReportList() : nullptr);
  replayMode_ = 3;
}

PACapture::~PACapture() {
  // The worker must be gone before the files and this object.
  WithUi([](PACaptureUI* ui) {
    ui->abortFlag.store(1);
    ui->stopFlag.store(true);
    ui->captureFinished.store(true);
    ui->SetFiles(nullptr);
    if (ui->pauseFlag.load()) ui->OnPauseStateFromOtherThread();
  });
  if (decodeThread_) {
    if (!decodeThread_->isRunning()) {
      // Never started: the worker is still ours to delete.
      std::unique_lock<std::mutex> lock(uiMutex_);
      delete ui_;
      ui_ = nullptr;
    }
    decodeThread_->quit();
    decodeThread_->wait();
    delete decodeThread_;
  }
  DeleteWorkFiles();
  delete[] replayBuffer_;
}

bool PACapture::HasDecodeWorker() {
  std::unique_lock<std::mutex> lock(uiMutex_);
  return ui_ != nullptr;
}

bool PACapture::CreateWorkFiles() {
  std::unique_lock<std::mutex> lock(workFileMutex_);
  for (paFileShare*& f : workFiles_) f = nullptr;
  // Names carry the run's number: two pages or runs of this instance never
  // share a work file.
  QString folder;
  {
    std::lock_guard<std::mutex> hook(hookMutex);
    folder = WorkFolder();
  }
  if (folder.isEmpty()) folder = GetWorkTempDirectory();
  const QString prefix = QDir::toNativeSeparators(folder) + QStringLiteral("R%1_").arg(runCounter_.load());
  switch (mode_) {
    case Analyzer:
      if (deviceCount_ > 1) {
        for (int i = 0; i < deviceCount_; ++i) {
          workFilePath_ = prefix + QStringLiteral("PAWorkfile%1.bin").arg(i);
          workFiles_[i] = new paFileShare(workFilePath_);
        }
        break;
      }
      [[fallthrough]];
    case Monitor:
      workFilePath_ = prefix + QStringLiteral("PAWorkfile.bin");
      workFiles_[0] = new paFileShare(workFilePath_);
      break;
    case LoggerToPc:
      workFilePath_ = logger_ ? logger_->MakeLogFileName(false) : prefix + QStringLiteral("PALogger.tmp");
      workFiles_[0] = new paFileShare(workFilePath_);
      break;
    default:
      workFilePath_.clear();
      break;
  }
  for (int i = 0; i < kMaxDevices; ++i) {
    if (workFiles_[i] && !workFiles_[i]->IsOpen())
      WriteSystemLog(
          1, QStringLiteral("PA capture: cannot open work file %1").arg(workFiles_[i]->Path()).toUtf8(),
          __LINE__);
  }
  std::lock_guard<std::mutex> uiLock(uiMutex_);
  if (ui_)
    ui_->SetFiles(workFiles_);
  else
    ui_ = new PACaptureUI(deviceSlots_, context_, PACaptureUI::kBufferSize, workFiles_, mode_);
  return true;
}

void PACapture::DeleteWorkFiles() {
  WithUi([](PACaptureUI* ui) { ui->SetFiles(nullptr); });
  std::unique_lock<std::mutex> lock(workFileMutex_);
  for (paFileShare*& f : workFiles_) {
    if (!f) continue;
    const QString path = f->Path();
    delete f;
    f = nullptr;
    // Logger files are the user's; work files go with their run.
    if (mode_ != LoggerToPc) QFile::remove(path);
  }
}

QString PACapture::WorkFilePathOf(int device) const {
  std::unique_lock<std::mutex> lock(workFileMutex_);
  return device >= 0 && device < kMaxDevices && workFiles_[device] ? workFiles_[device]->Path() : QString();
}

QString PACapture::WorkFilePath() const {
  std::unique_lock<std::mutex> lock(workFileMutex_);
  return workFilePath_;
}

void PACapture::WriteBlock(int device, const char* data, qint32 length) {
  paFileShare* file = workFiles_[device];
  const qint32 written = file ? file->Write(data, length) : 0;
  if (written == length) return;
  ReportDataLost(device, length - written);
}

void PACapture::ReportDataLost(int device, qint32 lost) {
  QString path;
  if (device >= 0 && device < kMaxDevices && workFiles_[device]) path = workFiles_[device]->Path();
  WriteSystemLog(1,
                 QStringLiteral("PA capture: %1 bytes of device %2 not written to %3")
                     .arg(lost)
                     .arg(device)
                     .arg(path)
                     .toUtf8(),
                 __LINE__);
  emit sigDataLost(lost);
}

void PACapture::SetStopRequest(bool memoryFull) {
  SetCapturePriority(QThread::LowestPriority);
  QThread::msleep(100);
  if (memoryFull) fullStopAt_.store(NowMs());
  fullStop_.store(memoryFull);
  stopRequest_.store(!memoryFull);
  if (mode_ != Monitor) {
    WithUi([](PACaptureUI* ui) {
      ui->stopFlag.store(true);
      ui->idleSleep.store(5);
    });
  }
}

void PACapture::RequestDrainStop() {
  drainStop_.store(true);
  WithUi([](PACaptureUI* ui) {
    ui->stopFlag.store(true);
    ui->idleSleep.store(5);
  });
}

void PACapture::AbortUiUpdate() {
  WithUi([](PACaptureUI* ui) { ui->abortFlag.store(1); });
}

void PACapture::SetUiTargets(PADataModel* mainModel, PADataModel* secondModel, WfmDataStore* store,
                             ChannelActivityBuffer* liveBuffer) {
  mainModel_ = mainModel;
  secondModel_ = secondModel;
  WithUi([&](PACaptureUI* ui) { ui->SetTargets(mainModel, secondModel, store, liveBuffer); });
}

void PACapture::SetLineLimit(qint32 rows) {
  WithUi([rows](PACaptureUI* ui) { ui->rowLimit.store(rows); });
}

int PACapture::GetProgressPercent(const bool* active) {
  if (!active || !*active) return 0;
  std::unique_lock<std::mutex> lock(workFileMutex_);
  paFileShare* file = workFiles_[0];
  if (!file) return 0;
  const quint64 written = quint64(file->WritePos());
  if (written == 0) return 0;
  if (mode_ == LoggerToPc && logger_ && logger_->DeviceFull() && logger_->FullAtMark() != -1) {
    const quint64 deviceBytes = quint64(deviceMemoryMiB_) << 20;
    if (deviceBytes == 0) return 0;
    const quint64 mark = quint64(logger_->FullAtMark());
    if (mark + deviceBytes < written) return 0;
    return int(qMin<quint64>((mark + deviceBytes - written) * 100 / deviceBytes, 100));
  }
  const quint64 read = quint64(file->ReadPos());
  return read < written ? int((written - read) * 100 / written) : 0;
}

int PACapture::GetDeviceBufferPercent() {
  if (mode_ == Monitor) return 0;
  int percent = 0;
  WithUi([&](PACaptureUI* ui) { percent = ui->deviceBufferPercent.load(); });
  return percent;
}

QString PACapture::GetMonitorPhaseText() const {
  switch (monitorPhase_.load()) {
    case PhaseWaiting:
      return QStringLiteral("Waiting...");
    case PhaseProcessing:
      return QStringLiteral("Data Processing...");
    case PhaseTransferring:
      return QStringLiteral("Data Transferring...");
    case PhaseFinishing:
      return QStringLiteral("Data Processing...");
    default:
      return QString();
  }
}

int PACapture::GetActivityProgress() { return HasDecodeWorker() ? PACaptureUI::ActivityProgress() : 0; }

bool PACapture::IsDecodeFinished() {
  bool finished = true;
  WithUi([&](PACaptureUI* ui) { finished = ui->captureFinished.load(); });
  return finished;
}

bool PACapture::IsMonitorBusy() const { return mode_ == Monitor && monitorPhase_.load() != PhaseDone; }

bool PACapture::IsWaveformEmpty() {
  bool empty = true;
  WithUi([&](PACaptureUI* ui) { empty = ui->noWaveform.load(); });
  return empty;
}

void PACapture::EndMonitorWait() {
  {
    std::unique_lock<std::mutex> lock(pauseMutex_);
    pause_.store(false);
    pauseWake_.notify_all();
  }
  while (paused_.load() && !loopsEnded_.load()) QThread::msleep(10);
}

void PACapture::PauseHandshake(std::atomic<bool>& flag, std::atomic<bool>& ack, std::mutex& mutex,
                               std::condition_variable& wake, const std::atomic<bool>& gone) {
  const bool was = flag.load();
  {
    std::lock_guard<std::mutex> lock(mutex);
    flag.store(!was);
    if (was) wake.notify_all();
  }
  if (was) return;
  while (!ack.load() && !gone.load()) QThread::msleep(2);
}

void PACapture::OnPauseState() {
  PauseHandshake(pause_, paused_, pauseMutex_, pauseWake_, loopsEnded_);
  OnPauseUIState();
}

void PACapture::OnPauseUIState() {
  WithUi([](PACaptureUI* ui) { ui->OnPauseStateFromOtherThread(); });
}

void PACapture::SetUiPaused(bool paused) {
  WithUi([paused](PACaptureUI* ui) {
    if (ui->pauseFlag.load() != paused) ui->OnPauseStateFromOtherThread();
  });
}

bool PACapture::IsUiPaused() {
  bool paused = false;
  WithUi([&](PACaptureUI* ui) { paused = ui->pauseFlag.load(); });
  return paused;
}

void PACapture::CaptutrUIStopped() {
  std::unique_lock<std::mutex> lock(uiMutex_);
  ui_ = nullptr;
}

void PACapture::onSetTotalTimeStamp(qulonglong ui64Time) { emit sig_SetTotalTimeStamp(ui64Time); }

void PACapture::SetCaptureTimeReference() {
  const QDateTime now = QDateTime::currentDateTime();
  for (PADataModel* model : {mainModel_, secondModel_}) {
    if (!model) continue;
    QMetaObject::invokeMethod(
        model,
        [model, now] {
          model->SetReferenceTime(now);
          model->SetStartTime(now);
        },
        Qt::QueuedConnection);
  }
}

void PACapture::SetThreadPriority(QThread* thread, quint32 priority) {
  if (thread && thread->isRunning()) thread->setPriority(QThread::Priority(priority));
}

void PACapture::SetCapturePriority(quint32 priority) {
  captureThreadPriority_.store(int(priority));
  SetThreadPriority(captureThread_, priority);
}

void PACapture::SetDecodePriority(quint32 priority) {
  // The decode thread is ours and lives until this object goes.
  SetThreadPriority(decodeThread_, priority);
}

int PACapture::MonitorPercent(quint32 units) const {
  return MonitorPercentOf(units, monitor_ ? monitor_->MemoryLimit() : 0);
}

int PACapture::MonitorPercentOf(quint32 units, quint32 limitMiB) {
  const quint64 limit = limitMiB;
  if (limit == 0) return 0;
  const quint64 x = quint64(units) * 640000 / (limit << 20);
  const quint64 r = (x + 5) / 100;
  return r == 0 && x >= 1 ? 1 : int(r);
}

void PACapture::AdjustTrigProgramForHighRate(quint8* program, int length, quint64 sampleRate, bool highRate) {
  if (!program || length < 48 || sampleRate < 2000000000ULL || !highRate) return;
  for (int i = 8; i < 48; ++i) program[i] = quint8(program[i] - 32);
}

void PACapture::BeginReplay() {
  context_->FeedCaptureData(nullptr, 0, replayMode_);
  --replayMode_;
}

bool PACapture::FeedReplayBlock(zQDataStream* stream) {
  if (!stream || !replayBuffer_) return false;
  qint32 got = 0;
  while (got < kReplayBlock) {
    const int n = stream->readRawData(replayBuffer_ + got, kReplayBlock - got);
    if (n <= 0) break;
    got += n;
  }
  if (got > 0) context_->FeedCaptureData(replayBuffer_, got, replayMode_);
  if (got < kReplayBlock) {
    replayMode_ = 0;
    context_->FeedCaptureData(nullptr, 0, 0);
    return false;
  }
  return true;
}

void PACapture::SetFullStop(bool on) {
  if (on) fullStopAt_.store(NowMs());
  fullStop_.store(on);
}
