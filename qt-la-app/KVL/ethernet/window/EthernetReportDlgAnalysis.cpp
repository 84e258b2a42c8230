// The analysis cycle of the Ethernet report window: collecting the page's
// frames, the background job, polling it, taking its results over, the
// report session's reuse and the refresh of every page.

#include "ethernet/analysis/EthBackgroundJobs.h"
#include "ethernet/analysis/EthRptAnalysisJob.h"
#include "ethernet/analysis/EthRptReleaseBundle.h"
#include "ethernet/analysis/EthRptSession.h"
#include "ethernet/analysis/KeptPacketStore.h"
#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/report/ReportAnalysisProgress.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportForm.h"
#include "ethernet/window/EthernetReportTableModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace {

const QChar kMiddleDot(0x00B7);

int ScaledProgress(int32_t done, int32_t total) { return total > 0 ? int(int64_t(done) * 50 / total) : 0; }

// The body of one analysis job on its worker thread: read the kept packets
// when asked, analyse, mark the job finished, then keep the packets from a
// copy of its own, since the window may take them over at once.
void RunAnalysisJob(const std::shared_ptr<EthRptAnalysisJob>& job) {
  EthRptAnalysisJob* j = job.get();
  const auto progress = [j](int32_t done, int32_t total) { ReportAnalysisProgress(*j, done, total); };
  if (!j->load_folder.isEmpty()) {
    const auto load_progress = [j](qint64 loaded, qint64 expected) {
      if (expected > 0)
        ReportAnalysisProgress(*j, int32_t(std::min<qint64>(loaded, expected) * 1000 / expected), 1000);
    };
    if (!LoadKeptPackets(j->load_folder, j->key, j->packets, load_progress, &j->cancel)) {
      j->packets = EthernetReportPacketList();
      j->load_failed.store(1);
    }
    ReportAnalysisProgress(*j, 0, 0);
    j->loaded_from_store.store(true);
  }
  j->Run(progress);
  EthernetReportPacketList kept;
  const bool keep = !j->save_folder.isEmpty() && j->cancel.load() == 0;
  if (keep) kept = j->packets;
  const QString folder = j->save_folder;
  const QString key = j->key;
  j->finished.store(1, std::memory_order_release);
  if (keep && !kept.isEmpty()) SaveKeptPackets(folder, key, kept, &j->cancel);
}

}  // namespace

void EthernetReportDlg::SetInfoText(const QString& text) { m_ui->m_pInfoLabel->setText(text); }

void EthernetReportDlg::OnAnalyzeClicked() {
  if (!m_packetSource || m_job || m_collecting) return;
  QPointer<EthernetReportDlg> self(this);
  m_collecting = true;
  m_ui->m_pAnalyzeBtn->setEnabled(false);
  m_ui->m_pExportBtn->setEnabled(false);
  m_ui->m_pProgressBar->setRange(0, 100);
  m_ui->m_pProgressBar->setValue(0);
  m_ui->m_pProgressBar->show();
  SetInfoText(tr("Reading the report..."));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (!self) return;

  ReleaseCurrentData();
  for (int f = 0; f < 5; ++f) {
    m_convRows[f].clear();
    m_endpointRows[f].clear();
  }
  for (const EthRptViewEntry& entry : m_views) entry.model->Reset();
  if (m_session) m_session->ReleaseInBackground();

  auto job = std::make_shared<EthRptAnalysisJob>();
  // Called through a copy: the window, and with it m_packetSource, may be
  // deleted while the source runs.
  const PacketSource source = m_packetSource;
  source(job->packets, [self](int done, int total) {
    if (!self) return;
    self->m_ui->m_pProgressBar->setValue(ScaledProgress(done, total));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  if (!self) {
    // The page went away under the collection; the frames go with the job.
    auto bundle = std::make_unique<EthRptReleaseBundle>();
    bundle->packets.swap(job->packets);
    DeleteInBackground(std::move(bundle));
    return;
  }
  m_collecting = false;
  if (m_closeRequested) {
    // The window was closed while collecting: that is a cancel.
    auto bundle = std::make_unique<EthRptReleaseBundle>();
    bundle->packets.swap(job->packets);
    DeleteInBackground(std::move(bundle));
    if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
    m_closeRequested = false;
    m_ui->m_pProgressBar->hide();
    m_ui->m_pAnalyzeBtn->setEnabled(true);
    return;
  }

  job->key = m_reportKey ? m_reportKey() : QString();
  if (!job->key.isEmpty()) job->save_folder = m_keptFolder;
  SetInfoText(tr("Analyzing... (the main window can be used meanwhile)"));
  m_ui->m_pProgressBar->setValue(50);
  StartJob(job);
}

void EthernetReportDlg::StartJob(const std::shared_ptr<EthRptAnalysisJob>& job) {
  m_job = job;
  std::shared_ptr<EthRptAnalysisJob> held = job;
  RunBackgroundJob([held] { RunAnalysisJob(held); });
  m_analysisTimer->start();
}

void EthernetReportDlg::OnAnalysisTimer() {
  if (!m_job) {
    m_analysisTimer->stop();
    return;
  }
  if (!m_job->finished.load(std::memory_order_acquire)) {
    const bool analysing = m_job->load_folder.isEmpty() || m_job->loaded_from_store.load();
    const int p = ScaledProgress(m_job->progress_done.load(), m_job->progress_total.load());
    if (analysing && m_ui->m_pInfoLabel->text().startsWith(QLatin1String("Reading")))
      SetInfoText(tr("Analyzing... (the main window can be used meanwhile)"));
    m_ui->m_pProgressBar->setValue(analysing ? p + 50 : p);
    return;
  }
  m_analysisTimer->stop();
  const bool from_store = !m_job->load_folder.isEmpty();
  const bool read_failed = m_job->load_failed.load() != 0;
  m_packets.swap(m_job->packets);
  m_results = m_job->results;
  m_job->results.Clear();
  const QString key = m_job->key;
  m_job.reset();

  if (m_session && !read_failed) {
    m_session->key = key;
    m_session->packets = m_packets;
    m_session->results = m_results;
  }
  TakeOverResults();
  m_ui->m_pProgressBar->hide();
  m_ui->m_pAnalyzeBtn->setEnabled(true);
  const QString folder = QDir::toNativeSeparators(m_keptFolder);
  if (read_failed) {
    SetInfoText(
        tr("The packets kept in %1 could not be read -- click \"Analysis\" to read the report.").arg(folder));
  } else if (from_store) {
    SetInfoText(m_ui->m_pInfoLabel->text() +
                tr(" %1 Analysed from the packets kept in %2").arg(kMiddleDot).arg(folder));
  }
}

void EthernetReportDlg::AttachSession(EthRptSession* session, std::function<QString()> report_key) {
  m_session = session;
  m_reportKey = std::move(report_key);
  if (!m_session) return;
  const QString key = m_reportKey ? m_reportKey() : QString();
  if (!m_session->key.isEmpty() && m_session->key == key) {
    m_packets = m_session->packets;
    m_results = m_session->results;
    TakeOverResults();
    SetInfoText(
        m_ui->m_pInfoLabel->text() +
        tr(" %1 Kept from the last analysis -- click \"Analysis\" to read the report again").arg(kMiddleDot));
    return;
  }
  m_session->ReleaseInBackground();
  if (key.isEmpty() || m_keptFolder.isEmpty() || ReadPacketStoreKey(m_keptFolder) != key) return;
  auto job = std::make_shared<EthRptAnalysisJob>();
  job->key = key;
  job->load_folder = m_keptFolder;
  m_ui->m_pAnalyzeBtn->setEnabled(false);
  m_ui->m_pExportBtn->setEnabled(false);
  m_ui->m_pProgressBar->setRange(0, 100);
  m_ui->m_pProgressBar->setValue(0);
  m_ui->m_pProgressBar->show();
  SetInfoText(tr("Reading the packets kept in %1 ... (the main window can be used meanwhile)")
                  .arg(QDir::toNativeSeparators(m_keptFolder)));
  StartJob(job);
}

void EthernetReportDlg::RefreshAllViews() {
  for (const EthRptViewEntry& entry : m_views) {
    entry.model->Reset();
    entry.view->resizeColumnsToContents();
  }
  for (int k = 0; k < 5; ++k) {
    const QString name = QString::fromLatin1(kFamilyNames[k]);
    m_ui->m_pConvTabs->setTabText(k, QStringLiteral("%1 (%2)").arg(name).arg(m_convRows[k].size()));
    m_ui->m_pEpTabs->setTabText(k, QStringLiteral("%1 (%2)").arg(name).arg(m_endpointRows[k].size()));
  }
  m_ui->m_pPacketDetailTree->clear();
  m_ui->m_pPacketBytesEdit->clear();
  m_ui->m_pTpPayloadEdit->clear();
  OnPacketFilterApply();
  FillProtocolHierarchy();
  FillExpertTree();
  OnIoSettingsChanged();
  UpdateNavCounts();
  UpdateSummaryLine();
  OnFilterChanged();
}

void EthernetReportDlg::UpdateSummaryLine() {
  if (m_results.packet_count == 0) {
    SetInfoText(tr("No packets were analysed."));
    return;
  }
  const EthRptViewEntry* packets = FindViewEntry(m_ui->m_pPacketView);
  const int displayed = packets ? packets->proxy->rowCount() : m_results.packet_count;
  int errors = 0, warnings = 0;
  for (const EthExpertItem& item : m_results.expert_items) {
    if (item.severity == QLatin1String("Error")) ++errors;
    if (item.severity == QLatin1String("Warning")) ++warnings;
  }
  const uint64_t span = uint64_t(m_results.last_time_ps) - uint64_t(m_results.first_time_ps);
  SetInfoText(tr("Packets: %1 %7 Displayed: %2 (%3%) %7 Duration: %4 %7 Expert: %5 error(s), %6 warning(s)")
                  .arg(m_results.packet_count)
                  .arg(displayed)
                  .arg(double(displayed) * 100.0 / m_results.packet_count, 0, 'f', 1)
                  .arg(FormatDurationUnits(span))
                  .arg(errors)
                  .arg(warnings)
                  .arg(kMiddleDot));
}

void EthernetReportDlg::UpdateNavCounts() {
  QHash<int, int> counts;
  const auto add = [this, &counts](QWidget* page, int count) {
    counts.insert(m_ui->m_pStack->indexOf(page), count);
  };
  add(m_ui->m_pPacketsPage, m_results.packet_rows.size());
  add(m_ui->m_pExpertPage, m_results.expert_items.size());
  add(m_ui->m_pTransPage, m_results.transactions.size());
  add(m_ui->m_pFragPage, m_results.ip_datagrams.size());
  add(m_ui->m_pTcpPage, m_results.tcp_streams.size());
  add(m_ui->m_pSomeIpPage, m_results.someip_method_stats.size());
  add(m_ui->m_pSdPage, m_results.sd_services.size() + m_results.sd_subscriptions.size());
  add(m_ui->m_pTpPage, m_results.someip_tp_messages.size());
  add(m_ui->m_pAvtpPage, m_results.avtp_streams.size());
  for (QTreeWidgetItemIterator it(m_ui->m_pNavTree); *it; ++it) {
    QTreeWidgetItem* item = *it;
    const QString base = item->data(0, Qt::UserRole + 1).toString();
    const int page = item->data(0, Qt::UserRole).toInt();
    if (m_results.packet_count > 0 && counts.contains(page))
      item->setText(0, QStringLiteral("%1 (%2)").arg(base).arg(counts.value(page)));
    else
      item->setText(0, base);
  }
}
