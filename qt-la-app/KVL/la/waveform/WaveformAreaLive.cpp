// The waveform area during a live capture: the page prepares it, the live
// run streams into its store and summaries from the run's own tasks, and
// the area follows the newest data while live play is on.
#include "la/waveform/WaveformArea.h"

#include "device/capture/LiveModeThreadHelper.h"
#include "device/wfm/WfmDataStore.h"
#include "device/wfm/WfmStoreLocks.h"
#include "la/waveform/WaveformDecoder.h"

#include <QDateTime>
#include <QPushButton>

void WaveformArea::onPrepareLiveCapture() {
  AskRemoveNotes();
  m_pixPrevCapture = QPixmap();
  m_fLiveMode = true;
  m_fStopRequest = true;
  on_SetLivePlay(true);
  m_fChMappingAtCapture = m_fChMapping;
  m_i64CaptureTimeMs = 0;
  UpdateChannelMask();
  emit sig_CloseChSetting();
  EnableLabelButtons(false);
  for (QPushButton* b : {m_pZoomInBtn, m_pZoomOutBtn, m_pDecodeBtn, m_pStopDecodeBtn})
    if (b) b->setEnabled(false);
  if (m_pLivePlayBtn) m_pLivePlayBtn->setEnabled(true);
  onClearWaveform();
  ReallocateWfmList(false);
  m_View.start = 0;
  // The last entry of the time/div table.
  m_View.maxTimeDivIdx = 50;
  m_fNoAutoDecode = true;
  StartDecode(-1);
  m_fNoAutoDecode = false;
  setEnabled(true);
  PlaceButtons();
  update();
}

void WaveformArea::onStartLiveCapture(LiveCaptureSource* pLaCapture) {
  QList<LiveDecoder*> live;
  for (int r = 0; r < m_Rows.count; ++r) {
    WaveformDecoder* d = m_Rows.decoders[r];
    if (!d || m_Rows.labels[r].decoderIndex < 0) continue;
    LiveDecoder* binding = d->SupportsLive() ? d->LiveDecoderBinding() : nullptr;
    if (binding)
      live.push_back(binding);
    else
      d->ReleaseResults();
  }
  m_pLiveHelper.reset();
  m_pLiveHelper = std::make_unique<LiveModeThreadHelper>();
  // Taken up by the live progress timer on the GUI thread.
  m_fLiveRunEnded = false;
  connect(
      m_pLiveHelper.get(), &LiveModeThreadHelper::sig_ThFwCvtFinished, this,
      [this] { m_fLiveRunEnded = true; }, Qt::DirectConnection);
  m_i64LiveSampleCount = -1;
  m_i64LiveBatches = 0;
  m_i64LiveBatchesSeen = 0;
  if (!m_LiveProgressTimer.isActive()) {
    connect(&m_LiveProgressTimer, &QTimer::timeout, this, &WaveformArea::onLiveProgressTimer,
            Qt::UniqueConnection);
    m_LiveProgressTimer.start(33);
  }
  if (!m_pLiveHelper->Start(m_pWfmData.get(), this, pLaCapture, live)) {
    ShowMainWindowMessage(this, m_pLiveHelper->LastError());
    on_LiveFwCvtFinished();
    return;
  }
  m_i64CaptureTimeMs = QDateTime::currentMSecsSinceEpoch();
  update();
}

void WaveformArea::EndLiveRun() {
  m_LiveProgressTimer.stop();
  m_pLiveHelper.reset();
}

void WaveformArea::onStopLiveCapture() {
  if (m_fStopRequest && m_pLiveHelper) m_pLiveHelper->Stop();
}

void WaveformArea::onLiveProgressTimer() {
  const qint64 batches = m_i64LiveBatches.load();
  if (batches != m_i64LiveBatchesSeen) {
    m_i64LiveBatchesSeen = batches;
    on_LiveProgressUpdate();
  }
  if (m_fLiveRunEnded.exchange(false)) on_LiveFwCvtFinished();
}

void WaveformArea::on_LiveFwCvtFinished() {
  m_LiveProgressTimer.stop();
  // The run's tasks have returned or are returning: after this the page may
  // stop the device and read the store on its own.
  if (m_pLiveHelper) m_pLiveHelper->JoinTasks();
  // The last batch (the repeated last sample) is shown too.
  if (m_i64LiveBatches.load() != m_i64LiveBatchesSeen) {
    m_i64LiveBatchesSeen = m_i64LiveBatches.load();
    on_LiveProgressUpdate();
  }
  emit sig_UpdateDecodeProgress(0, 4);
  emit sig_LiveThFinished();
  EnableLabelButtons(true);
  for (QPushButton* b : {m_pZoomInBtn, m_pZoomOutBtn, m_pDecodeBtn, m_pStopDecodeBtn})
    if (b) b->setEnabled(true);
  if (m_pLivePlayBtn) {
    m_pLivePlayBtn->setEnabled(false);
    m_pLivePlayBtn->setVisible(m_fLiveMode);
  }
}

void WaveformArea::on_LiveProgressUpdate() {
  update();
  if (m_fLivePlay && m_i64LiveSampleCount.load() > 0) {
    WfmStoreReadLock locker(*m_pWfmData);
    const qint64 n = m_pWfmData->Count();
    if (n > 0) {
      // The newest data at the right edge.
      const qint64 last = qint64(m_pWfmData->TimeStampAt(n - 1));
      m_View.start = qMax<qint64>(0, last - m_View.width);
      m_View.lastTimestamp = last;
      m_fRedrawAll = true;
    }
  }
  emit sig_LiveProgressUpdate();
}

void WaveformArea::ResetLiveSummaries(int channelBits, int recordBytes) {
  // The snapshot belongs to the paint; onPrepareLiveCapture reset it.
  m_pLiveBuf->Lock(true);
  m_pLiveBuf->ClearBlocks();
  m_pLiveBuf->SetSampleWidth(quint16(channelBits), quint16(recordBytes));
  m_pLiveBuf->Lock(false);
}

void WaveformArea::OnLiveRecordsStored(WfmDataStore* store) {
  m_pLiveBuf->Lock(true);
  m_pLiveBuf->Update(store);
  m_pLiveBuf->Lock(false);
}

void WaveformArea::OnLiveRecordsRemoved(qint64 count) {
  m_pLiveBuf->Lock(true);
  m_pLiveBuf->DiscardSamples(count);
  m_pLiveBuf->Lock(false);
}

void WaveformArea::UpdateLiveCounts() {
  // The live run holds every permit: the store does not change meanwhile.
  m_i64LiveSampleCount = m_pWfmData->Count();
  ++m_i64LiveBatches;
}
