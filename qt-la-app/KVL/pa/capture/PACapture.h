#pragma once

#include "device/records/QRX_FW_TRIG_INFO.h"
#include "pa/capture/PACaptureMode.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class ChannelActivityBuffer;
class PACaptureUI;
class PADataModel;
class PAProtocolContext;
class WfmDataStore;
class cPALogger;
class cPAMonitor;
class paFileShare;
class zQDataStream;

// The capture worker of one protocol-analyzer run. On the page's capture
// thread it configures every device of the page, arms the trigger program
// of the page's protocol and moves the device records into one work file
// per device (analyzer), into logger files (logger to PC storage) or, after
// a trigger, reads the device memory into one work file (monitor); in the
// device-SSD mode it only configures. A decode worker on a thread of its
// own reads the work files back into the protocol module.
//
// A second constructor makes a replay feeder that feeds a saved capture
// into the protocol module without any device.
//
// Flags shared with the GUI and decode threads are atomics.
class PACapture : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxDevices = 8;
  static constexpr qint32 kReplayBlock = 4 * 1024 * 1024;
  static constexpr qint32 kQueueBlockSize = 4096;
  static constexpr qint32 kQueueSize = 32768;
  static constexpr qint64 kFullStopSilenceMs = 5000;

  PACapture(const qint32* deviceSlots, qint32 deviceCount, PAProtocolContext* context, QThread* captureThread,
            qint32 mode, cPALogger* logger, cPAMonitor* monitor);
  // The replay feeder.
  PACapture(PAProtocolContext* context, PADataModel* mainModel, WfmDataStore* store,
            PADataModel* secondModel);
  ~PACapture() override;

  // Called from other threads than the capture thread.
  void SetStopRequest(bool memoryFull);
  void RequestDrainStop();
  void AbortUiUpdate();
  void SetUiTargets(PADataModel* mainModel, PADataModel* secondModel, WfmDataStore* store,
                    ChannelActivityBuffer* liveBuffer);
  void SetLineLimit(qint32 rows);
  int GetProgressPercent(const bool* active);
  int GetDeviceBufferPercent();
  QString GetMonitorPhaseText() const;
  int GetMonitorProgress() const { return int(monitorProgress_.load()); }
  int GetActivityProgress();
  bool IsDecodeFinished();
  bool IsMonitorBusy() const;
  bool IsStopRequested() const { return stopRequest_.load(); }
  bool IsWaveformEmpty();
  void EndMonitorWait();
  void SetReadQueueSize(qint32 kib) { readQueueSize_.store(kib); }
  void SetFullStop(bool on);

  bool IsDemo() const { return demo_; }
  int DeviceCount() const { return deviceCount_; }
  qint32 Mode() const { return mode_; }
  quint32 MonitorPhaseNow() const { return monitorPhase_.load(); }
  quint64 SampleRate() const { return sampleRate_.load(); }
  QString WorkFilePath() const;
  QString WorkFilePathOf(int device) const;
  // Device memory use in percent of a monitor limit of limitMiB for a
  // stored amount in 64-byte units (0 for a limit of 0).
  static int MonitorPercentOf(quint32 units, quint32 limitMiB);
  quint32 WorkingPriority() const { return workingPriority_; }
  // The decode worker exists (it clears itself when it ends).
  bool HasDecodeWorker();
  // process() has returned from everything it does with this object.
  bool RunEnded() const { return runEnded_.load(); }

  // Subtracts 32 from the 40 channel bytes (offsets 8 to 47) of a trigger
  // program at 2 GHz and more with high-rate mode allowed.
  static void AdjustTrigProgramForHighRate(quint8* program, int length, quint64 sampleRate, bool highRate);
  // Replay.
  void BeginReplay();
  bool FeedReplayBlock(zQDataStream* stream);
  static qint64 ReplayBlockCount(qint64 bytes) { return bytes / kReplayBlock + 1; }

  // Test hooks: the kernel-version test behind the working priority (Linux
  // ignores thread priorities, so only the choice is seen) and the clock of
  // the memory-full silence.
  static void SetKernelVersionTest(std::function<bool()> test);
  static void SetClock(std::function<qint64()> msClock);
  // The folder of the work files (empty: the instance's Temp folder).
  static void SetWorkFolder(const QString& folder);

 signals:
  void SetRunning();
  void ClearRunning();
  void finished();
  void sigUpdateSampleRate(qulonglong i64CurSampleRate);
  void sig_SetCaptureForceStop(QRX_FW_TRIG_INFO info);
  void sig_SetTotalTimeStamp(qulonglong ui64Time);
  void AddRow(QList<QVariant>* qDataList);
  void AddRowWfm(QList<QVariant>* qWfmList, QList<QVariant>* qDecodeList);
  void BeginAdd();
  void EndAdd();
  void GenPrepareCmd(int iCount);
  void DataChange();
  void sigDataLost(qint32 iDataLost);
  void sig_Capture_LineLimit();

 public slots:
  void process();
  void CaptutrUIStopped();
  void OnPauseState();
  void OnPauseUIState();
  // Pauses or resumes the decode worker; unlike the toggle above, a call
  // that finds the worker already in that state (or no worker yet) leaves
  // it as it is.
  void SetUiPaused(bool paused);
  // The decode worker is paused (a logger run keeps it so).
  bool IsUiPaused();
  void RunMonitorLoop();
  void RunCaptureLoop(bool fReadData);
  void RunMonitorLoopEndProc();
  void onSetTotalTimeStamp(qulonglong ui64Time);
  void Run_LoggerSSDMode() {}
  void OnWaveProgress(int) {}

 private:
  bool CreateWorkFiles();
  void DeleteWorkFiles();
  void ConfigureDevice(int slot, const quint8* settings, quint8* program, int programLength);
  void FinishLogFile();
  void WriteBlock(int device, const char* data, qint32 length);
  // A failed or short write: logged and told to the page.
  void ReportDataLost(int device, qint32 lost);
  void SetCaptureTimeReference();
  void SetThreadPriority(QThread* thread, quint32 priority);
  void SetCapturePriority(quint32 priority);
  void SetDecodePriority(quint32 priority);
  int MonitorPercent(quint32 units) const;
  void PauseHandshake(std::atomic<bool>& flag, std::atomic<bool>& ack, std::mutex& mutex,
                      std::condition_variable& wake, const std::atomic<bool>& gone);
  // Runs f on the decode worker under the lock that keeps it alive; false
  // without a worker.
  template <typename F>
  bool WithUi(F f);
  qint64 NowMs() const;

  cPALogger* logger_ = nullptr;
  cPAMonitor* monitor_ = nullptr;
  char* replayBuffer_ = nullptr;
  qint32 replayMode_ = 0;
  PADataModel* replayModel_ = nullptr;
  std::atomic<bool> fullStop_{false};
  mutable std::mutex workFileMutex_;
  std::atomic<bool> stopRequest_{false};
  std::atomic<bool> pause_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> drainStop_{false};
  qint32 deviceSlots_[kMaxDevices + 1];
  qint32 deviceCount_ = 0;
  bool demo_ = false;
  PAProtocolContext* context_;
  std::atomic<quint64> sampleRate_{200000000};
  QString workFilePath_;
  std::atomic<qint32> readQueueSize_{0};
  std::atomic<quint32> deviceMemoryMiB_{0};
  // When the memory-full stop was asked (its silence counts from there
  // when no data ever came).
  std::atomic<qint64> fullStopAt_{-1};
  QThread* captureThread_ = nullptr;
  QThread* decodeThread_ = nullptr;
  std::mutex uiMutex_;
  PACaptureUI* ui_ = nullptr;
  paFileShare* workFiles_[kMaxDevices] = {};
  std::mutex pauseMutex_;
  std::condition_variable pauseWake_;
  qint32 mode_ = Analyzer;
  std::atomic<quint32> monitorPhase_{PhaseWaiting};
  std::atomic<quint32> monitorProgress_{0};
  quint32 workingPriority_ = QThread::HighPriority;
  // Set when the capture thread has left its loops (pause requests then
  // stop waiting for an acknowledgement).
  std::atomic<bool> loopsEnded_{false};
  std::atomic<bool> uiPauseGone_{false};
  std::atomic<bool> runEnded_{false};
  PADataModel* mainModel_ = nullptr;
  PADataModel* secondModel_ = nullptr;
  std::atomic<int> captureThreadPriority_{QThread::InheritPriority};
  static std::atomic<int> runCounter_;
};

template <typename F>
bool PACapture::WithUi(F f) {
  std::unique_lock<std::mutex> lock(uiMutex_);
  if (!ui_) return false;
  f(ui_);
  return true;
}
