#include "la/reports/LaCustomizeRptHandler.h"

#include <QAbstractTableModel>

#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/WaveformDecoder.h"

LaCustomizeFetchList LaCustomizeRptHandler::BuildFetchList(WaveformArea* area) {
  LaCustomizeFetchList list;
  for (int row = 0; area && row < area->LabelCount(); ++row) {
    const CHINFO* label = area->Label(row);
    const QString name = QString::fromUtf8(label->name, int(qstrnlen(label->name, sizeof label->name)));
    if (label->type == CHINFO::kChannel || label->type == CHINFO::kBus) {
      list.entries.push_back(CustomizeFetchEntry::Make(name, name, true));
      continue;
    }
    if (label->type != CHINFO::kProtocol) continue;
    WaveformDecoder* decoder = area->DecoderAt(row);
    const QAbstractTableModel* report = decoder ? decoder->ReportModel() : nullptr;
    // Column 0 is the time every customized report shows anyway.
    for (int c = 1; report && c < report->columnCount(); ++c)
      list.entries.push_back(
          CustomizeFetchEntry::Make(name, report->headerData(c, Qt::Horizontal).toString(), false));
  }
  return list;
}
