// What the waveform area does when the page starts and ends a capture:
// freeze the picture and refuse edits while the device runs, then take the
// new data, clamp the view to it and start the decoders.
#include "la/waveform/WaveformArea.h"

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/WaveformDecoder.h"
#include "widgets/zQMessageBox.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

void WaveformArea::AskRemoveNotes() {
  if (m_Notes.empty()) return;
  zQMessageBox box(nullptr);
  box.SetIcon(QMessageBox::Question);
  box.setWindowTitle(tr("User Notes"));
  box.SetExtraText(tr("Remove all the User Notes?"));
  box.AddButton(tr("Yes"), QMessageBox::YesRole);
  box.AddButton(tr("No"), QMessageBox::NoRole);
  if (box.exec() == QMessageBox::YesRole) onDelAllUserComment();
}

void WaveformArea::onStartCapture() {
  AskRemoveNotes();
  RecalcLayout(false);
  // The picture shown while the device runs: the display as it stands.
  QImage base(size(), QImage::Format_ARGB32);
  QImage overlay(size(), QImage::Format_ARGB32);
  base.fill(Qt::white);
  overlay.fill(Qt::transparent);
  {
    QPainter pb(&base);
    QPainter po(&overlay);
    paintMyGL(&pb, &po);
  }
  m_pixPrevCapture = QPixmap(size());
  m_pixPrevCapture.fill(Qt::white);
  {
    QPainter p(&m_pixPrevCapture);
    p.drawImage(0, 0, base);
    p.drawImage(0, 0, overlay);
  }
  m_fLiveMode = false;
  m_fStopRequest = true;
  m_fChMappingAtCapture = m_fChMapping;
  m_i64CaptureTimeMs = 0;
  if (m_pLivePlayBtn) m_pLivePlayBtn->hide();
  UpdateChannelMask();
  emit sig_CloseChSetting();
  setEnabled(false);
  update();
}

void WaveformArea::FinishCapture(bool keepFrozen, bool runDecode) {
  m_fStopRequest = false;
  m_fRedrawAll = true;
  m_fChMappingAtCapture = m_fChMapping;
  if (!keepFrozen) m_pixPrevCapture = QPixmap();
  const qint64 n = m_pWfmData->Count();
  if (n > 0) {
    const qint64 last = qint64(m_pWfmData->TimeStampAt(n - 1));
    if (m_View.start > last) m_View.start = qMax<qint64>(0, last - m_View.width / 2);
    m_View.lastTimestamp = last;
  }
  OnCaptureStored();
  UpdateMaxTimeDivIdx();
  RebaseCursorsOnTrigger();
  if (runDecode) StartDecode(-1);
  EnableLabelButtons(!IsDecodeRunning());
  setEnabled(true);
  update();
  setFocus(Qt::OtherFocusReason);
}

void WaveformArea::onStopCapture() { FinishCapture(false, m_iPageType != 3); }

void WaveformArea::onStopCaptureEx(bool fRunDecode) { FinishCapture(true, fRunDecode); }

void WaveformArea::onClearWaveform() {
  for (WaveformDecoder* d : m_Rows.decoders) {
    if (d) d->Abort();
  }
  m_ColumnSample.clear();
  m_iRunningDecodes = 0;
  m_DecodeProgressTimer.stop();
  m_pWfmData->Clear();
  m_pLiveBuf->Reset();
  m_fRedrawAll = true;
  update();
}

void WaveformArea::onClearWaveformEx() {
  for (WaveformDecoder* d : m_Rows.decoders) {
    if (d) d->Abort();
  }
  m_iRunningDecodes = 0;
  m_DecodeProgressTimer.stop();
  m_pWfmData->Clear();
  update();
}

void WaveformArea::on_SetLivePlay(bool fOn) {
  m_fLivePlay = fOn;
  if (m_pLivePlayBtn) {
    m_pLivePlayBtn->setChecked(fOn);
    m_pLivePlayBtn->setIcon(QIcon(fOn ? ":/icon/res/LivePlay.png" : ":/icon/res/LivePlayOff.png"));
  }
}

void WaveformArea::onLivePlayBnClicked() {
  const bool on = m_pLivePlayBtn ? m_pLivePlayBtn->isChecked() : !m_fLivePlay;
  m_fLivePlay = on;
  if (on) {
    m_fRedrawAll = true;
    update();
  }
  on_SetLivePlay(on);
  emit sig_SetLivePlay(on);
}

void WaveformArea::onUpdateCaptureTime(qulonglong i64CaptureTime) {
  m_i64CaptureTimeMs = qint64(i64CaptureTime);
  update();
}

void WaveformArea::onVScroll(int iValue) {
  m_iVScrollPos = iValue;
  m_fRedrawAll = true;
  update();
}

void WaveformArea::on_ShowMsgHint(QString strText) { ShowMainWindowMessage(this, strText); }

void WaveformArea::onDsoStackInfoUpdate(QString strSN, int iDsoChNum) {
  Q_UNUSED(strSN);
  SetDsoStack(nullptr, 0);
  if (iDsoChNum <= 0) return;
  for (int r = m_Rows.count - 1; r >= 0; --r) {
    if (m_Rows.labels[r].type == CHINFO::kDso) DeleteLabel(r);
  }
  static const int kColours[] = {4, 13, 5, 7, 6, 2};
  for (int i = 1; i <= iDsoChNum; ++i) {
    const int row = AddDsoLabel(QString("EXT DSO CH%1").arg(i), i - 1);
    if (row < 0) break;
    CHINFO& c = m_Rows.labels[row];
    c.height = 75;
    c.analogScale = 1000000;
    c.analogOffset = -20;
    c.colour = kColours[(i - 1) % 6];
  }
}

void WaveformArea::onDsoWfmRelease() { SetDsoStack(nullptr, 0); }

void WaveformArea::on_ResetDsoPhase() {
  m_i64DsoStackDelay = 0;
  m_fRedrawAll = true;
  update();
}

void WaveformArea::on_SetDsoPhase(qlonglong i64DelayPs) {
  m_fRedrawAll = true;
  m_i64DsoStackDelay = i64DelayPs > 0 ? i64DelayPs : 0;
  emit sig_UpdateDsoStackInfo(m_i64DsoStackDelay);
  update();
}
