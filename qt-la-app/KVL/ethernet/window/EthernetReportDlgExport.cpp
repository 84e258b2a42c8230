// CSV export of the page on screen: tables as shown (filtered and sorted),
// tree pages, the capture properties text and the I/O series.

#include "ethernet/window/EthRptTreeFilter.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportForm.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextStream>
#include <QTreeWidget>

#include <map>

namespace {

const char kLineEnd[] = "\r\n";

// A text taken from the wire that a spreadsheet would run as a formula gets
// a leading apostrophe; plain numbers ("-5", "+1.5") stay as they are.
QString SafeCsvField(const QString& text) {
  if (!text.isEmpty()) {
    const QChar first = text.at(0);
    const bool risky = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
                       first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    bool number = false;
    text.toDouble(&number);
    if (risky && !number) return CsvField(QLatin1Char('\'') + text);
  }
  return CsvField(text);
}

void WriteTreeCsv(QTextStream& out, QTreeWidget* tree) {
  QStringList header;
  for (int c = 0; c < tree->columnCount(); ++c) header << SafeCsvField(tree->headerItem()->text(c));
  out << header.join(QLatin1Char(',')) << kLineEnd;
  std::function<void(QTreeWidgetItem*, const QString&)> visit = [&](QTreeWidgetItem* item,
                                                                    const QString& path) {
    if (item->isHidden()) return;
    const QString name = path.isEmpty() ? item->text(0) : path + QStringLiteral(" / ") + item->text(0);
    QStringList fields{SafeCsvField(name)};
    for (int c = 1; c < tree->columnCount(); ++c) fields << SafeCsvField(item->text(c));
    out << fields.join(QLatin1Char(',')) << kLineEnd;
    for (int i = 0; i < item->childCount(); ++i) visit(item->child(i), name);
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) visit(tree->topLevelItem(i), QString());
}

void WriteTableCsv(QTextStream& out, QAbstractItemView* view) {
  const QAbstractItemModel* model = view->model();
  QStringList header;
  for (int c = 0; c < model->columnCount(); ++c)
    header << SafeCsvField(model->headerData(c, Qt::Horizontal).toString());
  out << header.join(QLatin1Char(',')) << kLineEnd;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList fields;
    for (int c = 0; c < model->columnCount(); ++c)
      fields << SafeCsvField(model->index(r, c).data().toString());
    out << fields.join(QLatin1Char(',')) << kLineEnd;
  }
}

}  // namespace

QList<QTableView*> EthernetReportDlg::ExportableViews(QWidget* page) const {
  QList<QTableView*> views;
  for (const EthRptViewEntry& entry : m_views)
    if (page->isAncestorOf(entry.view) && entry.view->isVisibleTo(page)) views.append(entry.view);
  return views;
}

bool EthernetReportDlg::WriteExport(QIODevice* file, QWidget* page) {
  QTextStream out(file);
  out.setCodec("UTF-8");
  out.setGenerateByteOrderMark(true);
  if (page == m_ui->m_pPropertiesPage) {
    for (const QString& line : m_ui->m_pPropertiesBrowser->toPlainText().split(QLatin1Char('\n')))
      out << SafeCsvField(line) << kLineEnd;
  } else if (page == m_ui->m_pProtoPage) {
    WriteTreeCsv(out, m_ui->m_pProtoTree);
  } else if (page == m_ui->m_pExpertPage) {
    WriteTreeCsv(out, m_ui->m_pExpertTree);
  } else if (page == m_ui->m_pIoPage) {
    const double interval = m_ui->m_pIoIntervalCombo->currentData().toDouble();
    const int unit = m_ui->m_pIoUnitCombo->currentIndex();
    std::map<int64_t, double> buckets;
    for (const EthPacketRow& row : m_results.packet_rows) {
      const double seconds = double(row.time_ps - m_results.first_time_ps) / 1e12;
      const int64_t bucket = int64_t(seconds / interval);
      buckets[bucket] += unit == 0 ? 1.0 : unit == 1 ? double(row.length) : double(row.length) * 8.0;
    }
    out << CsvField(QStringLiteral("Interval start (s)")) << ','
        << CsvField(m_ui->m_pIoUnitCombo->currentText()) << kLineEnd;
    for (const auto& bucket : buckets)
      out << QString::number(double(bucket.first) * interval, 'f', 6) << ','
          << QString::number(bucket.second, 'f', 0) << kLineEnd;
  } else {
    bool first = true;
    for (QTableView* view : ExportableViews(page)) {
      if (!first) out << kLineEnd;
      first = false;
      WriteTableCsv(out, view);
    }
  }
  out.flush();
  return out.status() == QTextStream::Ok;
}

void EthernetReportDlg::OnExportClicked() {
  const QString name =
      QFileDialog::getSaveFileName(this, tr("Export CSV"), QString(), tr("CSV files (*.csv)"));
  if (!name.isEmpty()) ExportCurrentPage(name);
}

bool EthernetReportDlg::ExportCurrentPage(const QString& name) {
  QWidget* page = m_ui->m_pStack->currentWidget();
  // Written beside the target and swapped in only when complete, so a full
  // disk leaves no half file behind and says so.
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !WriteExport(&file, page) || !file.commit()) {
    file.cancelWriting();
    QMessageBox::warning(this, tr("Export CSV"), tr("Cannot write %1").arg(name), QMessageBox::Ok);
    return false;
  }
  return true;
}
