// The channel-setting popup of a label row: opened by a click on the row's
// label, right after a protocol row was added, and applied back to the row.
#include "la/waveform/WaveformArea.h"

#include "la/settings/LaChannelSetting.h"
#include "la/waveform/WaveformDecoder.h"

#include <QMouseEvent>
#include <QScreen>

#include <cstring>

int WaveformArea::LabelRowAt(int y) const {
  if (y < m_Layout.waveform.top()) return -1;
  for (int row = 0; row < m_Rows.count; ++row) {
    const int top = RowTop(row);
    if (y >= top && y <= top + m_Rows.labels[row].height) return row;
  }
  return -1;
}

void WaveformArea::OpenChannelSetting(LPCHINFO record, int mode, LPCHINFO kindMemory, bool apply) {
  if (!record || mode != 1 || m_Rows.selectedRow < 0 || m_Rows.selectedRow >= m_Rows.count ||
      !IsLabelEditPage())
    return;
  if (apply) {
    onLabelUpdate(record);
    return;
  }
  emit sig_CloseChSetting();
  auto* popup = new LaChannelSetting(record, kindMemory, m_iChannelCount, m_iPodCount, m_fChMapping, false,
                                     this, m_iChPerDevice);
  popup->SetChannelNames(false, {}, 0);
  popup->setEnabled(!IsCapturing());
  int x = m_Layout.waveform.left();
  for (int c = 0; c < WaveformLayout::kColumns; ++c)
    if (m_fShowColumn[c]) {
      x = m_Layout.column[c].left();
      break;
    }
  const int y = qMax(RowTop(m_Rows.selectedRow), m_Layout.waveform.top());
  // Kept on the screen when the row lies near its bottom.
  QPoint at = mapToGlobal(QPoint(x + 5, y));
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    const QSize size = popup->sizeHint();
    at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - size.width())));
    at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() - size.height())));
  }
  popup->move(at);
  connect(popup, &LaChannelSetting::sig_OnChInfoChanged, this, &WaveformArea::onLabelUpdate);
  connect(popup, &LaChannelSetting::sig_bnLaProtocolSetting_clicked, this,
          &WaveformArea::onbnProtocolSettingClicked, Qt::QueuedConnection);
  connect(this, &WaveformArea::sig_CloseChSetting, popup, &LaChannelSetting::on_ForceClose);
  m_pChSetting = popup;
  popup->show();
  popup->setFocus();
}

void WaveformArea::onbnProtocolSettingClicked() {
  const int row = m_Rows.selectedRow;
  if (row < 0 || row >= m_Rows.count || m_Rows.labels[row].type != CHINFO::kProtocol) return;
  WaveformDecoder* d = EnsureDecoder(row);
  if (!d || m_Rows.labels[row].decoderIndex < 0) return;
  PrepareDecoder(row, d);
  // Accepted settings start the row's decode at once.
  if (d->OpenConfigDialog()) {
    ++m_iRunningDecodes;
    emit sig_SetToolbarDisable(true);
    m_DecodeProgressTimer.start(100);
  }
  OpenChannelSetting(&m_Rows.labels[row], 1, nullptr, false);
}
