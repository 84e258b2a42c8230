#pragma once

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>

class ChannelActivityBuffer;
class PADataModel;
class PAProtocolContext;
class WfmDataStore;
class paFileShare;

// The decode worker of a protocol-analyzer capture: on its own thread it
// reads the records the capture thread appends to the work files (one per
// device) and feeds them to the protocol module, so the capture never waits
// for decoding. When the run is over it summarises the page's waveform for
// the overview. Flags it shares with the capture and GUI threads are atomic.
class PACaptureUI : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxDevices = 8;
  static constexpr qint32 kBufferSize = 0x400000;

  PACaptureUI(const qint32* deviceSlots, PAProtocolContext* context, qint32 bufferSize, paFileShare** files,
              qint32 mode);
  ~PACaptureUI() override;

  void SetTargets(PADataModel* mainModel, PADataModel* secondModel, WfmDataStore* store,
                  ChannelActivityBuffer* liveBuffer);
  void SetFiles(paFileShare** files);
  // Reads the first device's trigger information; true when its ring is
  // empty (also without the marker).
  bool PollDeviceBuffer();
  // Flips the pause; pausing waits until the worker has parked (or ended).
  void OnPauseStateFromOtherThread();
  static void BuildChannelActivity(WfmDataStore* store, ChannelActivityBuffer* liveBuffer);
  static int ActivityProgress() { return activityProgress_.load(); }

  std::atomic<bool> stopFlag{false};
  std::atomic<qint32> abortFlag{0};
  std::atomic<bool> pauseFlag{false};
  std::atomic<bool> pausedAck{false};
  std::atomic<bool> noWaveform{false};
  std::atomic<qint32> idleSleep{20};
  std::atomic<qint32> deviceBufferPercent{0};
  std::atomic<bool> deviceBufferFull{false};
  std::atomic<bool> captureFinished{false};
  std::atomic<qint32> rowLimit{0x7FFFFFFF};
  // Set once the loop has left (the pause handshake stops waiting then).
  std::atomic<bool> loopEnded{false};
  // Set last of all: the run no longer touches this object or its context.
  std::atomic<bool> runEnded{false};

 signals:
  void finished();
  void sig_SetTotalTimeStamp(qulonglong ui64Time);
  void sig_CaptureUI_LineLimit();
  void sig_WaveProgress(int iProgress);

 public slots:
  void processReadAndUI();
  void OnPauseState();
  void processReadAndUI_SSD();

 private:
  void ParkWhilePaused();
  void Feed(char** buffers, const qint32* counts, int phase);
  void End();

  qint32 deviceSlots_[kMaxDevices + 1];
  qint32 deviceCount_ = 0;
  PAProtocolContext* context_;
  qint32 bufferSize_;
  PADataModel* mainModel_ = nullptr;
  PADataModel* secondModel_ = nullptr;
  zQListFileExt<PAReportRecord>* mainList_ = nullptr;
  zQListFileExt<PAReportRecord>* secondList_ = nullptr;
  WfmDataStore* store_ = nullptr;
  ChannelActivityBuffer* liveBuffer_ = nullptr;
  // Guarded by filesMutex_: a logger split swaps them on the capture thread.
  paFileShare* files_[kMaxDevices] = {};
  std::mutex filesMutex_;
  std::mutex pauseMutex_;
  std::condition_variable pauseWake_;
  qint32 mode_;
  static std::atomic<int> activityProgress_;
};
