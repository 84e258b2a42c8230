// Settings taken over from a page file of another device family.
#include "la/waveform/WaveformArea.h"

#include "la/files/WaveFileLoader.h"
#include "la/waveform/WaveformDecoder.h"
#include "la/waveform/WaveformPageFileSection.h"

#include <cstring>

bool WaveformArea::onLoadForeignLAW(const WaveFileLoader* loader) {
  if (!loader) return true;
  while (m_Rows.count > 0) onDelLabel(0, true);

  m_View.start = loader->displayStart;
  m_View.lastTimestamp = loader->dataEnd;
  m_View.width = loader->displaySpan == 0 ? 1 : loader->displaySpan;
  m_View.timeDivIdx = loader->timeDivIdx;
  m_iSectionReserved = loader->reservedWord;
  if (!loader->labelPanel.isNull()) m_Layout.labelPanel = loader->labelPanel;
  if (!loader->infoColumn.isNull()) m_Layout.column[0] = loader->infoColumn;
  m_i64TrigPos = loader->trigTime;
  m_i64DsoStackDelay = loader->dsoStackDelay;
  m_fTrigValid = loader->trigValid;
  m_iVScrollPos = loader->vScroll;
  m_iSelReport = loader->selReport;

  m_fBulkLabelChange = true;
  for (size_t i = 0; i < loader->labels.size(); ++i) {
    const WaveFileLoader::Label& stored = loader->labels[i];
    CHINFO label;
    if (!WaveformPageFileSection::UnpackLabelRecord(reinterpret_cast<const uchar*>(stored.record.constData()),
                                                    &label))
      continue;  // a label kind this program does not show
    label.SetChannels(stored.channels.data(), int(stored.channels.size()));
    const bool added = onAddLabel(&label, true);
    label.FreeChannels();
    if (!added) break;  // the area is full
    const int row = m_Rows.count - 1;
    CHINFO& row_label = m_Rows.labels[row];
    row_label.decoderIndex = row_label.decoderName[0]
                                 ? m_Catalogue.FindDecoderIndex(QString::fromLatin1(row_label.decoderName))
                                 : -1;
    if (i < loader->decoders.size() && loader->decoders[i].present) {
      if (WaveformDecoder* d = EnsureDecoder(row)) d->SetChannelSettings(loader->decoders[i].block);
    }
  }
  m_fBulkLabelChange = false;
  m_CursorInfo = loader->cursors;
  UpdateChannelMask();
  m_fRedrawAll = true;
  update();
  return true;
}
