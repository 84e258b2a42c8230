// The quick setup of the waveform area: the rows of a ready-made capture
// environment.
#include "la/waveform/WaveformArea.h"
#include "la/waveform/WaveformDecoder.h"

bool WaveformArea::ApplyQuickEnvironment(const QString& protocol, int count, const int* channels,
                                         bool replace) {
  // A decoder this program does not have would leave the page without the
  // rows it had: refuse before anything is deleted.
  if (!protocol.isEmpty() && m_Catalogue.FindDecoderIndex(protocol) < 0) return false;
  if (replace) {
    for (int r = m_Rows.count - 1; r >= 0; --r) DeleteLabel(r);
  }
  if (protocol.isEmpty()) {
    for (int i = 0; i < 4; ++i) onAddDefaultLabel(false);
    UpdateChannelMask();
    RecalcLayout(true);
    update();
    return true;
  }
  m_fNoAutoDecode = true;
  if (!onAddDefaultProtocol(protocol)) {
    m_fNoAutoDecode = false;
    return false;
  }
  const int row = m_Rows.count - 1;
  if (row < 0 || m_Rows.labels[row].type != CHINFO::kProtocol || !EnsureDecoder(row)) {
    m_fNoAutoDecode = false;
    return false;
  }
  // The NAND decoder takes one channel fewer than the probe wires.
  int n = channels ? qBound(0, count, kMaxLabels) : 0;
  if (protocol == QLatin1String("NAND Flash") && n > 0) --n;
  if (n > 0) {
    std::vector<qint32> list(channels, channels + n);
    m_Rows.labels[row].SetChannels(list.data(), n);
    m_Rows.decoders[row]->SetChannelList(channels, n);
    const QStringList names = GetDecodeChannelNames(row);
    for (int i = 0; i < n && m_Rows.count < kMaxLabels; ++i) {
      const QString name =
          names.value(i).isEmpty() ? QString::asprintf("CH-%02d", channels[i]) : names.value(i);
      AddChannelLabel(name, channels[i]);
    }
  }
  m_fNoAutoDecode = false;
  UpdateChannelMask();
  StartDecode(-1);
  emit sig_SetToolbarDisable(m_iRunningDecodes > 0);
  RecalcLayout(true);
  update();
  return true;
}
