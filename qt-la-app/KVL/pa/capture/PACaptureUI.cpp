#include "pa/capture/PACaptureUI.h"

#include "device/DeviceApi.h"
#include "device/capture/ChannelActivityBuffer.h"
#include "device/records/QRX_FW_TRIG_INFO.h"
#include "device/wfm/WfmDataStore.h"
#include "pa/capture/PACaptureMode.h"
#include "pa/capture/QuitOwnThread.h"
#include "pa/capture/paFileShare.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/records/PADataModel.h"

#include <QCoreApplication>
#include <QThread>
#include <QWriteLocker>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

std::atomic<int> PACaptureUI::activityProgress_{0};

namespace {
constexpr int kRecordBytes = 8;
}

PACaptureUI::PACaptureUI(const qint32* deviceSlots, PAProtocolContext* context, qint32 bufferSize,
                         paFileShare** files, qint32 mode)
    : context_(context), bufferSize_(bufferSize > 0 ? bufferSize : kBufferSize), mode_(mode) {
  for (int i = 0; i <= kMaxDevices; ++i) deviceSlots_[i] = -1;
  for (int i = 0; i < kMaxDevices && deviceSlots && deviceSlots[i] >= 0; ++i) {
    deviceSlots_[i] = deviceSlots[i];
    deviceCount_ = i + 1;
  }
  if (deviceCount_ == 0) deviceCount_ = 1;
  SetFiles(files);
}

PACaptureUI::~PACaptureUI() = default;

void PACaptureUI::SetTargets(PADataModel* mainModel, PADataModel* secondModel, WfmDataStore* store,
                             ChannelActivityBuffer* liveBuffer) {
  mainModel_ = mainModel;
  mainList_ = mainModel ? mainModel->ReportList() : nullptr;
  secondModel_ = secondModel;
  secondList_ = mainModel && secondModel ? secondModel->ReportList() : nullptr;
  store_ = store;
  liveBuffer_ = liveBuffer;
}

void PACaptureUI::SetFiles(paFileShare** files) {
  std::unique_lock<std::mutex> lock(filesMutex_);
  for (int i = 0; i < kMaxDevices; ++i) files_[i] = files && i < deviceCount_ ? files[i] : nullptr;
}

bool PACaptureUI::PollDeviceBuffer() {
  QRX_FW_TRIG_INFO info;
  std::memset(info.bytes, 0, sizeof info.bytes);
  DeviceApi::paGetInfo(deviceSlots_[0], 12, info.bytes);
  int percent = 0;
  if (info.FirstMarkerValid()) {
    deviceBufferFull.store(info.MemoryFull());
    const int used = (int(info.WriteBlock()) - int(info.ReadBlock())) & 0xFFFF;
    percent = used * 100 / 65536;
  }
  deviceBufferPercent.store(percent);
  return percent == 0;
}

void PACaptureUI::ParkWhilePaused() {
  std::unique_lock<std::mutex> lock(pauseMutex_);
  while (pauseFlag.load()) {
    pausedAck.store(true);
    pauseWake_.wait_for(lock, std::chrono::milliseconds(50));
  }
  pausedAck.store(false);
}

void PACaptureUI::OnPauseState() { OnPauseStateFromOtherThread(); }

void PACaptureUI::OnPauseStateFromOtherThread() {
  const bool wasPaused = pauseFlag.load();
  {
    std::unique_lock<std::mutex> lock(pauseMutex_);
    pauseFlag.store(!wasPaused);
    if (wasPaused) pauseWake_.notify_all();
  }
  if (wasPaused) {
    // Resumed only once the worker has left its park: a pause asked right
    // after would otherwise take the old acknowledgement for its own and
    // go on while the worker still feeds the module.
    while (pausedAck.load() && !loopEnded.load()) QThread::msleep(1);
    return;
  }
  // A worker that has already left its loop never acknowledges.
  while (!pausedAck.load() && !loopEnded.load()) QThread::msleep(2);
}

void PACaptureUI::processReadAndUI() {
  stopFlag.store(false);
  abortFlag.store(0);
  noWaveform.store(false);
  int m = 3;
  const int devices = deviceCount_;
  // Each buffer keeps room in front for the tail of a record that the
  // previous read of that device cut short.
  std::vector<std::unique_ptr<char[]>> buffers;
  std::vector<char*> data(size_t(devices), nullptr);
  for (int i = 0; i < devices; ++i) {
    buffers.emplace_back(new char[size_t(bufferSize_) + kRecordBytes]);
    data[size_t(i)] = buffers.back().get();
  }
  std::vector<qint32> carry(size_t(devices), 0);

  if (store_) {
    {
      QWriteLocker lock(&store_->lock);
      if (store_->timeStamps) store_->timeStamps->Clear();
      if (store_->samples) store_->samples->Clear();
      store_->lastTimeStamp = WfmDataStore::kNoTimeStamp;
    }
    context_->SetWaveformTargets(mainList_, store_, nullptr, secondList_);
  }
  const bool follow = mode_ == Analyzer;
  if (mainModel_) mainModel_->followNewestRow.store(follow);
  if (secondModel_) secondModel_->followNewestRow.store(follow);
  activityProgress_.store(0);
  bool reading = true;
  std::vector<qint32> n(size_t(devices), 0);

  for (;;) {
    if (stopFlag.load()) {
      if (mainModel_) mainModel_->followNewestRow.store(false);
      if (secondModel_) secondModel_->followNewestRow.store(false);
      if (m == 3 || abortFlag.load() != 0)
        m = 0;
      else if (m == 2)
        m = 1;
    }
    if (pauseFlag.load()) {
      ParkWhilePaused();
      reading = reading && abortFlag.load() == 0;
    }
    paFileShare* files[kMaxDevices];
    {
      std::unique_lock<std::mutex> lock(filesMutex_);
      std::memcpy(files, files_, sizeof files);
    }
    if (!files[0]) break;
    bool anyData = false;
    for (int i = 0; i < devices; ++i) {
      qint32& count = n[size_t(i)];
      if (reading && m != 0 && files[i]) {
        const qint32 kept = carry[size_t(i)];
        const qint32 got = files[i]->Read(data[size_t(i)] + kept, bufferSize_ - kept);
        if (got > 0) {
          count = kept + got;
          anyData = true;
          continue;
        }
        count = kept;
        if (!captureFinished.load()) {
          QThread::msleep(100);
          continue;
        }
        if (mode_ == Monitor)
          m = 0;
        else if (m == 1)
          m = 0;
        else
          QCoreApplication::processEvents();
      } else {
        count = 0;
        if (m == 1) m = 0;
        if (mode_ == Monitor)
          m = 0;
        else
          QCoreApplication::processEvents();
      }
    }
    Feed(data.data(), n.data(), m);
    if (devices > 1) {
      // Whole records went out; a shorter tail waits for the device's next read.
      for (int i = 0; i < devices; ++i) {
        const qint32 tail = n[size_t(i)] % kRecordBytes;
        if (tail) std::memmove(data[size_t(i)], data[size_t(i)] + n[size_t(i)] - tail, size_t(tail));
        carry[size_t(i)] = tail;
      }
    }
    if (mainModel_) {
      const int sleep = idleSleep.load();
      if (sleep > 0) QThread::msleep(unsigned(sleep));
    } else if (!anyData && m != 0) {
      // Nothing to do until the capture writes more or the stop comes.
      QThread::msleep(1);
    }
    const int p = m;
    m = p == 3 ? 2 : p;
    if (mainList_ && mainList_->count() > rowLimit.load()) reading = false;
    if (p == 0) break;
  }

  if (store_) {
    BuildChannelActivity(store_, liveBuffer_);
    {
      QReadLocker lock(&store_->lock);
      noWaveform.store(store_->Count() == 0);
    }
    if (mainModel_) mainModel_->followNewestRow.store(true);
    if (secondModel_) secondModel_->followNewestRow.store(true);
    if (mainList_) mainList_->ReleasePage();
    if (secondList_) secondList_->ReleasePage();
  } else {
    noWaveform.store(true);
  }
  buffers.clear();
  End();
}

void PACaptureUI::Feed(char** buffers, const qint32* counts, int phase) {
  if (deviceCount_ == 1) {
    context_->FeedCaptureData(buffers[0], counts[0], phase);
    return;
  }
  std::vector<qint32> at(size_t(deviceCount_), 0);
  bool fed = false;
  bool more = true;
  while (more) {
    more = false;
    for (int i = 0; i < deviceCount_; ++i) {
      if (counts[i] - at[size_t(i)] < kRecordBytes) continue;
      context_->FeedCaptureData(buffers[i] + at[size_t(i)], kRecordBytes, phase);
      at[size_t(i)] += kRecordBytes;
      more = fed = true;
    }
  }
  // The module must see the end of the run even when the last pass found
  // no records: it closes its last packet there.
  if (!fed && phase == 0) context_->FeedCaptureData(nullptr, 0, 0);
}

void PACaptureUI::End() {
  cPAFWData* engine = context_->GetFWData();
  emit sig_SetTotalTimeStamp(engine ? engine->timePs : 0);
  loopEnded.store(true);
  emit finished();
  QuitOwnThread();
  runEnded.store(true);
}

void PACaptureUI::processReadAndUI_SSD() {
  // Nothing is read in this mode: the worker only honours pauses and ends
  // with the run (stop or abort), waiting instead of spinning meanwhile.
  while (!stopFlag.load() && abortFlag.load() == 0) {
    if (pauseFlag.load()) {
      ParkWhilePaused();
      continue;
    }
    std::unique_lock<std::mutex> lock(pauseMutex_);
    if (!pauseFlag.load() && !stopFlag.load() && abortFlag.load() == 0)
      pauseWake_.wait_for(lock, std::chrono::milliseconds(20));
  }
  noWaveform.store(true);
  End();
}

void PACaptureUI::BuildChannelActivity(WfmDataStore* store, ChannelActivityBuffer* liveBuffer) {
  if (liveBuffer) liveBuffer->Reset();
  activityProgress_.store(0);
  if (!store) return;
  if (!store->IsValid()) {
    QWriteLocker lock(&store->lock);
    if (store->timeStamps) store->timeStamps->Clear();
    if (store->samples) store->samples->Clear();
    store->lastTimeStamp = WfmDataStore::kNoTimeStamp;
    return;
  }
  QReadLocker lock(&store->lock);
  const qint64 count = store->Count();
  if (count == 0 || !liveBuffer) return;
  const int width = qMax(1, int(store->recordBytes));
  liveBuffer->sampleBits = store->channelBits;
  liveBuffer->recordBytes = width;
  QByteArray orMask(width, '\0');
  QByteArray andMask(width, char(0xFF));
  auto fold = [&](qint64 i) {
    const uchar* s = store->SampleAt(i);
    for (int b = 0; b < width; ++b) {
      orMask[b] = char(uchar(orMask[b]) | s[b]);
      andMask[b] = char(uchar(andMask[b]) & s[b]);
    }
  };
  quint64 blockStart = store->TimeStampAt(0);
  fold(0);
  const qint64 step = count / 100;
  for (qint64 i = 1; i < count; ++i) {
    if (i % ChannelActivityBuffer::kBlockRecords == 0) {
      liveBuffer->AppendChunkSummary(blockStart, orMask, andMask);
      orMask.fill('\0');
      andMask.fill(char(0xFF));
      blockStart = store->TimeStampAt(i);
      if (step > 0) activityProgress_.store(int(i / step));
    }
    fold(i);
  }
  liveBuffer->AppendChunkSummary(blockStart, orMask, andMask);
  activityProgress_.store(100);
}
