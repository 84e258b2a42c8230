// The packet list's filter (display-filter expression or text search) and
// the navigation of the report window: pages, jumps to a packet and on to
// the protocol-analyzer page.

#include "ethernet/filter/EthFilterFrame.h"
#include "ethernet/window/EthRptCellFunctions.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportForm.h"
#include "ethernet/window/EthernetReportTableModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void EthernetReportDlg::OnPacketFilterApply() {
  const EthRptViewEntry* entry = FindViewEntry(m_ui->m_pPacketView);
  if (!entry) return;
  const QString text = m_ui->m_pPacketFilterEdit->text().trimmed();
  QLineEdit* edit = m_ui->m_pPacketFilterEdit;
  QString error;
  if (text.isEmpty()) {
    m_packetFilterMode = 0;
    edit->setPalette(QPalette());
    m_ui->m_pPacketFilterStatus->clear();
    m_ui->m_pPacketFilterStatus->setToolTip(QString());
    entry->proxy->SetRowPredicate({});
  } else if (m_displayFilter.Parse(text, error)) {
    m_packetFilterMode = 1;
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(175, 255, 175));
    edit->setPalette(palette);
    m_ui->m_pPacketFilterStatus->setText(tr("Filter expression"));
    m_ui->m_pPacketFilterStatus->setToolTip(QString());
    entry->proxy->SetRowPredicate([this](int row) {
      if (row < 0 || row >= m_packets.size()) return false;
      const EthernetReportPacket& p = m_packets[row];
      EthFilterFrame frame;
      frame.dst = MacTextToNumber(p.dst);
      frame.src = MacTextToNumber(p.src);
      frame.type_or_length = p.ethertype;
      frame.payload = p.data;
      return m_displayFilter.Matches(frame);
    });
  } else {
    m_packetFilterMode = 2;
    m_packetSearchText = text;
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 175));
    edit->setPalette(palette);
    m_ui->m_pPacketFilterStatus->setText(tr("Text search"));
    m_ui->m_pPacketFilterStatus->setToolTip(tr("Not a filter expression: ") + error);
    entry->proxy->SetRowPredicate([this](int row) {
      if (row < 0 || row >= m_results.packet_rows.size()) return false;
      const EthPacketRow& r = m_results.packet_rows[row];
      for (const QString* field : {&r.info, &r.protocol, &r.source, &r.destination, &r.protocol_path})
        if (field->contains(m_packetSearchText, Qt::CaseInsensitive)) return true;
      return false;
    });
  }
  const QModelIndex current = m_ui->m_pPacketView->currentIndex();
  ShowPacketDetail(current.isValid() ? entry->proxy->mapToSource(current).row() : -1);
  FillCaptureProperties();
  UpdateSummaryLine();
}

void EthernetReportDlg::OnPacketFilterClear() {
  m_ui->m_pPacketFilterEdit->clear();
  OnPacketFilterApply();
}

void EthernetReportDlg::GoToPacket(int frame) {
  if (frame < 1) return;
  const auto found = m_frameIndex.constFind(frame);
  const EthRptViewEntry* entry = FindViewEntry(m_ui->m_pPacketView);
  if (found != m_frameIndex.constEnd() && entry) {
    ShowPage(m_ui->m_pPacketsPage);
    const QModelIndex source = entry->model->index(found.value(), 0);
    QModelIndex shown = entry->proxy->mapFromSource(source);
    if (!shown.isValid()) {
      // The packet filter hides it: show every packet again.
      m_ui->m_pPacketFilterEdit->clear();
      OnPacketFilterApply();
      shown = entry->proxy->mapFromSource(source);
    }
    m_ui->m_pPacketView->setCurrentIndex(shown);
    m_ui->m_pPacketView->scrollTo(shown, QAbstractItemView::PositionAtCenter);
  }
  if (m_showFrame) m_showFrame(frame);
}

void EthernetReportDlg::OnTreeDoubleClicked(QTreeWidgetItem* item, int) {
  if (item) GoToPacket(item->data(0, Qt::UserRole + 2).toInt());
}

void EthernetReportDlg::OnViewDoubleClicked(const QModelIndex& index) {
  auto* view = qobject_cast<QTableView*>(sender());
  const EthRptViewEntry* entry = view ? FindViewEntry(view) : nullptr;
  if (!entry || !index.isValid()) return;
  const QModelIndex source = entry->proxy->mapToSource(index);
  if (view == m_ui->m_pPacketView) {
    if (m_showFrame) m_showFrame(entry->model->PacketOfRow(source.row()));
    return;
  }
  const QString header = entry->model->headerData(source.column(), Qt::Horizontal).toString();
  int frame = 0;
  if (header.contains(QLatin1String("Row")) || header.contains(QLatin1String("Packet"))) {
    frame = source.data(Qt::UserRole).toInt();
    if (frame < 1) frame = entry->model->PacketOfRow(source.row());
  } else {
    frame = entry->model->PacketOfRow(source.row());
  }
  GoToPacket(frame);
}

void EthernetReportDlg::OnNavSelectionChanged() {
  QTreeWidgetItem* item = m_ui->m_pNavTree->currentItem();
  if (!item) return;
  int index = item->data(0, Qt::UserRole).toInt();
  if (index < 0 && item->childCount() > 0) index = item->child(0)->data(0, Qt::UserRole).toInt();
  if (index < 0) return;
  m_ui->m_pStack->setCurrentIndex(index);
}

void EthernetReportDlg::ShowPage(QWidget* page) {
  const int index = m_ui->m_pStack->indexOf(page);
  if (index < 0) return;
  m_ui->m_pStack->setCurrentIndex(index);
  QTreeWidget* tree = m_ui->m_pNavTree;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() == index) {
      const QSignalBlocker block(tree);
      tree->setCurrentItem(*it);
      break;
    }
  }
}
