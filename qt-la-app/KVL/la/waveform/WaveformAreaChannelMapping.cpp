// The label table slots the LA page drives: the channel layout of the
// connected analyzer, rows for given channels, analog rows, deleting by
// option, and the two channel-mapping options (mapping ports, POD-B).
#include "la/waveform/WaveformArea.h"

#include "la/waveform/WaveformDecoder.h"
#include "la/waveform/WaveformPalette.h"

#include <QThread>

namespace {

// Colours of analog rows numbered from one, by channel AND 15.
const int kAnalogColours[16] = {4, 13, 5, 7, 12, 3, 9, 0, 6, 10, 1, 8, 2, 15, 14, 11};
constexpr int kAnalogBase = 8192;
constexpr int kPodBShift = 32;

}  // namespace

void WaveformArea::SetChannelLayout(int iChannelCount, int iPodCount, bool fAnalogFromOne, int iChPerDevice) {
  m_iChannelCount = iChannelCount;
  m_iPodCount = iPodCount;
  m_fAnalogFromOne = fAnalogFromOne;
  m_iChPerDevice = iChPerDevice;
  if (QThread::currentThread() == thread()) RetitleAddMenu();
}

bool WaveformArea::IsMappedPortChannel(int channel) const {
  return m_iChMapBegin >= 0 && channel >= m_iChMapBegin && channel < m_iChMapBegin + m_strMapPortNames.size();
}

void WaveformArea::MarkMappedPort(int row, bool clearOutside) {
  CHINFO& c = m_Rows.labels[row];
  if (c.type != CHINFO::kChannel || c.channelCount < 1 || !c.channels) return;
  if (IsMappedPortChannel(c.channels[0]))
    c.flags |= CHINFO::kFlagMappedPort;
  else if (clearOutside)
    c.flags &= ~CHINFO::kFlagMappedPort;
}

int WaveformArea::NextFreeAnalogChannel() const {
  for (int r = m_Rows.count - 1; r >= 0; --r) {
    const CHINFO& c = m_Rows.labels[r];
    if (c.type != CHINFO::kAnalog || c.channelCount < 1 || !c.channels) continue;
    const int last = c.channels[0] - kAnalogBase;
    return last >= m_iChannelCount - 1 || last < 0 ? 0 : last + 1;
  }
  return 0;
}

bool WaveformArea::onAddDefaultMSOLabel(bool fFocus) {
  if (m_Rows.count >= kMaxLabels) return false;
  const int n = NextFreeAnalogChannel();
  const int row = AddDsoLabel(QString::asprintf("DSO CH%d", n), 0);
  if (row < 0) return false;
  CHINFO& c = m_Rows.labels[row];
  c.type = CHINFO::kAnalog;
  const qint32 channel = kAnalogBase + n;
  c.SetChannels(&channel, 1);
  c.colour = WaveformPalette::ChannelColourIndex(n);
  c.analogScale = 1000000;
  c.analogOffset = 0;
  SelectOnly(fFocus ? row : -1);
  m_Rows.selectedRow = m_Rows.count - 1;
  UpdateChannelMask();
  RelayoutLabels();
  return true;
}

bool WaveformArea::onAddSpecifiedLabel(int iCh, QString strLabelName) {
  if (m_Rows.count >= kMaxLabels) return false;
  const int row = AddChannelLabel(strLabelName, iCh);
  if (row < 0) return false;
  MarkMappedPort(row);
  RelayoutLabels();
  return true;
}

bool WaveformArea::onAddLabels(QList<int> iaLACh, QList<int> iaMSOCh) {
  DeleteAllLabels();
  const bool bulk = m_fBulkLabelChange;
  m_fBulkLabelChange = true;
  bool full = false;
  for (int n : iaLACh) {
    if (m_Rows.count >= kMaxLabels) {
      full = true;
      break;
    }
    const QString name = m_iChPerDevice > 0 ? ChannelText(n) : QString::asprintf("CH-%02d", n);
    const int row = AddChannelLabel(name, n);
    if (row >= 0) MarkMappedPort(row);
  }
  for (int m : iaMSOCh) {
    if (full || m_Rows.count >= kMaxLabels) {
      full = true;
      break;
    }
    const int number = m_fAnalogFromOne ? m + 1 : m;
    const int row = AddDsoLabel(QString::asprintf("DSO CH%d", number), 0);
    if (row < 0) continue;
    CHINFO& c = m_Rows.labels[row];
    c.type = CHINFO::kAnalog;
    const qint32 channel = kAnalogBase + m;
    c.SetChannels(&channel, 1);
    c.colour = m_fAnalogFromOne ? kAnalogColours[channel & 15] : WaveformPalette::ChannelColourIndex(m);
    c.analogScale = 1000000;
    c.analogOffset = 0;
  }
  m_fBulkLabelChange = bulk;
  if (full) {
    RelayoutLabels();
    return false;
  }
  m_Rows.selected.reset();
  UpdateChannelMask();
  m_Rows.selectedRow = m_Rows.count - 1;
  UpdateScrollBars(false);
  return true;
}

void WaveformArea::onDelLabel(int iIndex, bool fTemp) {
  Q_UNUSED(fTemp);
  if (iIndex < 0 || iIndex >= m_Rows.count || iIndex >= kMaxLabels || IsDecodeRunning()) return;
  DeleteLabel(iIndex);
  RelayoutLabels();
}

void WaveformArea::onDelLabelOptionClicked(int iLabelDelOption) {
  const bool bulk = m_fBulkLabelChange;
  m_fBulkLabelChange = true;
  for (int r = m_Rows.count - 1; r >= 0; --r) {
    bool remove = true;
    if (iLabelDelOption == 0)
      remove = !LabelHasData(&m_Rows.labels[r], r);
    else if (iLabelDelOption == 1)
      remove = m_Rows.selected.test(size_t(r));
    if (remove) onDelLabel(r, false);
  }
  m_fBulkLabelChange = bulk;
  UpdateChannelMask();
}

void WaveformArea::onUpdateMappingPort(bool fMapping, QStringList strName, int iChMapBegin) {
  if (fMapping) {
    m_strMapPortNames = strName;
    m_iChMapBegin = iChMapBegin;
  } else {
    m_strMapPortNames.clear();
    m_iChMapBegin = -1;
  }
  for (int r = 0; r < m_Rows.count; ++r) MarkMappedPort(r, true);
  RelayoutLabels();
  update();
}

void WaveformArea::onUpdatePodBMapping(bool fPodBMapping, bool fLoadFile) {
  if (fPodBMapping == m_fChMapping && !fLoadFile) return;
  bool shifted = false;
  if (fLoadFile) {
    m_fChMappingAtCapture = fPodBMapping;
  } else {
    const int shift = m_fChMapping ? kPodBShift : -kPodBShift;
    // Only the analyzer's own channels move; oscilloscope and analog rows
    // and a decode row's placeholder channel keep their numbers.
    for (int r = 0; r < m_Rows.count; ++r) {
      CHINFO& c = m_Rows.labels[r];
      if (c.type != CHINFO::kChannel && c.type != CHINFO::kBus) continue;
      for (int k = 0; k < c.channelCount && c.channels; ++k) c.channels[k] += shift;
    }
    shifted = true;
    if (fPodBMapping != m_fChMappingAtCapture)
      ShowMainWindowMessage(this, tr("Channel mapping option changed, hiding preious captured waveform!"));
  }
  m_fChMapping = fPodBMapping;
  for (int r = 0; r < m_Rows.count; ++r) {
    if (WaveformDecoder* d = m_Rows.decoders[r]) d->SetChannelMapping(m_fChMapping, !shifted);
  }
  m_fRedrawAll = true;
  update();
  UpdateChannelMask();
}
