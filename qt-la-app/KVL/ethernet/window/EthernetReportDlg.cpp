#include "ethernet/window/EthernetReportDlg.h"

#include "ethernet/analysis/EthBackgroundJobs.h"
#include "ethernet/analysis/EthRptAnalysisJob.h"
#include "ethernet/analysis/EthRptReleaseBundle.h"
#include "ethernet/filter/EthFilterFields.h"
#include "ethernet/window/EthRptIoGraphWidget.h"
#include "ethernet/window/EthRptTreeFilter.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportForm.h"
#include "ethernet/window/EthernetReportTableModel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <utility>

// Q_INIT_RESOURCE must be used outside a namespace; the window's pictures
// sit in this static library.
static void InitEthernetWindowResources() { Q_INIT_RESOURCE(ethernet_window_icons); }

const char* const EthernetReportDlg::kFamilyNames[5] = {"Ethernet", "IPv4", "IPv6", "TCP", "UDP"};

EthernetReportDlg::EthernetReportDlg(PacketSource packet_source, QWidget* parent)
    : QDialog(parent), m_ui(new EthernetReportForm), m_packetSource(std::move(packet_source)) {
  InitEthernetWindowResources();
  m_ui->SetupUi(this);
  setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

  for (QWidget* widget : findChildren<QWidget*>()) {
    if (widget == m_ui->m_pPacketBytesEdit || widget == m_ui->m_pTpPayloadEdit) continue;
    QWidget* parent_widget = widget->parentWidget();
    if (parent_widget == m_ui->m_pPacketBytesEdit || parent_widget == m_ui->m_pTpPayloadEdit) continue;
    QFont font = widget->font();
    font.setFamily(QStringLiteral("Arial"));
    widget->setFont(font);
  }

  m_ui->m_pMainSplitter->setSizes({250, 930});
  m_ui->m_pMainSplitter->setStretchFactor(0, 0);
  m_ui->m_pMainSplitter->setStretchFactor(1, 1);
  m_ui->m_pPacketSplitter->setSizes({330, 220, 140});

  m_ui->m_pProtoTree->setColumnCount(9);
  m_ui->m_pProtoTree->setHeaderLabels({tr("Protocol"), tr("Percent Packets"), tr("Packets"),
                                       tr("Percent Bytes"), tr("Bytes"), tr("Bits/s"), tr("End Packets"),
                                       tr("End Bytes"), tr("End Bits/s")});
  m_ui->m_pProtoTree->header()->setStretchLastSection(false);
  m_ui->m_pExpertTree->setColumnCount(4);
  m_ui->m_pExpertTree->setHeaderLabels({tr("Severity / Summary"), tr("Group"), tr("Packet"), tr("Count")});
  m_ui->m_pPacketDetailTree->setColumnCount(1);

  const struct {
    const char* text;
    double seconds;
  } intervals[] = {{"1 ms", 0.001}, {"10 ms", 0.01}, {"100 ms", 0.1}, {"1 s", 1.0}, {"10 s", 10.0}};
  for (const auto& interval : intervals)
    m_ui->m_pIoIntervalCombo->addItem(tr(interval.text), interval.seconds);
  m_ui->m_pIoIntervalCombo->setCurrentIndex(2);
  m_ui->m_pIoUnitCombo->addItems({tr("Packets"), tr("Bytes"), tr("Bits")});
  m_ui->m_pIoIntervalCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_ui->m_pIoUnitCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  m_ui->m_pPacketFilterEdit->setPlaceholderText(
      tr("e.g.  eth.type == 0x22f0   or   data contains \"GET\"   or any text"));
  m_ui->m_pPacketFilterEdit->setToolTip(EthDisplayFilterFieldHelp().join(QLatin1Char('\n')));
  m_ui->m_pPacketFilterStatus->setMinimumWidth(110);

  BuildNavigationTree();
  BuildPacketView();
  BuildConversationAndEndpointViews();
  BuildAnalysisViews();
  FillCaptureProperties();

  m_ui->m_pExportBtn->setEnabled(false);

  connect(m_ui->m_pAnalyzeBtn, SIGNAL(clicked()), this, SLOT(OnAnalyzeClicked()));
  m_analysisTimer = new QTimer(this);
  m_analysisTimer->setInterval(100);
  connect(m_analysisTimer, SIGNAL(timeout()), this, SLOT(OnAnalysisTimer()));
  connect(m_ui->m_pExportBtn, SIGNAL(clicked()), this, SLOT(OnExportClicked()));
  connect(m_ui->m_pCloseBtn, SIGNAL(clicked()), this, SLOT(accept()));
  connect(m_ui->m_pFilterEdit, SIGNAL(textChanged(QString)), this, SLOT(OnFilterChanged()));
  connect(m_ui->m_pIssuesOnlyCheck, SIGNAL(toggled(bool)), this, SLOT(OnFilterChanged()));
  connect(m_ui->m_pNavTree, SIGNAL(itemSelectionChanged()), this, SLOT(OnNavSelectionChanged()));
  connect(m_ui->m_pProtoTree, SIGNAL(itemDoubleClicked(QTreeWidgetItem*, int)), this,
          SLOT(OnTreeDoubleClicked(QTreeWidgetItem*, int)));
  connect(m_ui->m_pExpertTree, SIGNAL(itemDoubleClicked(QTreeWidgetItem*, int)), this,
          SLOT(OnTreeDoubleClicked(QTreeWidgetItem*, int)));
  connect(m_ui->m_pPacketFilterEdit, SIGNAL(returnPressed()), this, SLOT(OnPacketFilterApply()));
  connect(m_ui->m_pPacketFilterApplyBtn, SIGNAL(clicked()), this, SLOT(OnPacketFilterApply()));
  connect(m_ui->m_pPacketFilterClearBtn, SIGNAL(clicked()), this, SLOT(OnPacketFilterClear()));
  connect(m_ui->m_pPacketView->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), this,
          SLOT(OnPacketCurrentChanged(QModelIndex, QModelIndex)));
  connect(m_ui->m_pTpView->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), this,
          SLOT(OnTpCurrentChanged(QModelIndex, QModelIndex)));
  connect(m_ui->m_pIoIntervalCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(OnIoSettingsChanged()));
  connect(m_ui->m_pIoUnitCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(OnIoSettingsChanged()));
  connect(m_ui->m_pIoGraph, SIGNAL(sigIntervalClicked(int)), this, SLOT(OnIoIntervalClicked(int)));

  ShowPage(m_ui->m_pPacketsPage);
}

EthernetReportDlg::~EthernetReportDlg() {
  if (m_job) {
    m_job->cancel.store(1);
    if (m_job->finished.load(std::memory_order_acquire)) {
      auto bundle = std::make_unique<EthRptReleaseBundle>();
      bundle->packets.swap(m_job->packets);
      bundle->results = m_job->results;
      m_job->results.Clear();
      DeleteInBackground(std::move(bundle));
    }
    // A job still running sees the cancel and frees its data on its own
    // thread with the last reference.
    m_job.reset();
  }
  delete m_ui;
  m_ui = nullptr;
  ReleaseCurrentData();
}

void EthernetReportDlg::ReleaseCurrentData() {
  auto bundle = std::make_unique<EthRptReleaseBundle>();
  bundle->packets.swap(m_packets);
  bundle->row_index.swap(m_frameIndex);
  bundle->results = m_results;
  m_results.Clear();
  DeleteInBackground(std::move(bundle));
}

void EthernetReportDlg::SetShowFrameHandler(std::function<void(int)> handler) {
  m_showFrame = std::move(handler);
}

void EthernetReportDlg::SetKeptFolder(const QString& folder) { m_keptFolder = folder; }

void EthernetReportDlg::closeEvent(QCloseEvent* event) {
  if (m_collecting) {
    // The collection below us is still running on this window's stack.
    m_closeRequested = true;
    hide();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void EthernetReportDlg::done(int result) {
  if (m_collecting) {
    m_closeRequested = true;
    setResult(result);
    hide();
    return;
  }
  QDialog::done(result);
}

void EthernetReportDlg::BuildNavigationTree() {
  struct NavRow {
    const char* text;
    QWidget* page;
    bool child;
    const char* icon;
  };
  const NavRow rows[] = {
      {"Packets", m_ui->m_pPacketsPage, false, ":/icon/res/XWT_Rpt.png"},
      {"Statistics", nullptr, false, ":/icon/res/XWT_ShowStatResult.png"},
      {"Capture File Properties", m_ui->m_pPropertiesPage, true, nullptr},
      {"Protocol Hierarchy", m_ui->m_pProtoPage, true, nullptr},
      {"Conversations", m_ui->m_pConvPage, true, nullptr},
      {"Endpoints", m_ui->m_pEndpointPage, true, nullptr},
      {"I/O Graph", m_ui->m_pIoPage, true, nullptr},
      {"Analysis", nullptr, false, ":/icon/res/XWT_RPT_BUS.png"},
      {"Expert Information", m_ui->m_pExpertPage, true, nullptr},
      {"Transactions", m_ui->m_pTransPage, true, nullptr},
      {"IP Fragments", m_ui->m_pFragPage, true, nullptr},
      {"TCP Streams", m_ui->m_pTcpPage, true, nullptr},
      {"SOME/IP Services", m_ui->m_pSomeIpPage, true, nullptr},
      {"SOME/IP Service Discovery", m_ui->m_pSdPage, true, nullptr},
      {"SOME/IP-TP", m_ui->m_pTpPage, true, nullptr},
      {"AVTP Streams", m_ui->m_pAvtpPage, true, nullptr},
  };
  QTreeWidget* tree = m_ui->m_pNavTree;
  tree->clear();
  QTreeWidgetItem* group = nullptr;
  for (const NavRow& row : rows) {
    QTreeWidgetItem* item = row.child && group ? new QTreeWidgetItem(group) : new QTreeWidgetItem(tree);
    const QString text = QString::fromLatin1(row.text);
    item->setText(0, text);
    item->setData(0, Qt::UserRole + 1, text);
    item->setData(0, Qt::UserRole, row.page ? m_ui->m_pStack->indexOf(row.page) : -1);
    if (row.icon) item->setIcon(0, QIcon(QString::fromLatin1(row.icon)));
    if (!row.page) {
      QFont font = item->font(0);
      font.setWeight(75);
      item->setFont(0, font);
      group = item;
    } else if (!row.child) {
      group = nullptr;
    }
  }
  tree->expandAll();
}

EthernetReportTableModel* EthernetReportDlg::AttachTableView(QTableView* view) {
  auto* model = new EthernetReportTableModel(this);
  auto* proxy = new EthernetReportFilterProxy(this);
  proxy->setSourceModel(model);
  view->setModel(proxy);
  view->sortByColumn(-1, Qt::AscendingOrder);
  view->horizontalHeader()->setResizeContentsPrecision(500);
  view->setToolTip(tr("Double-click a row to show its packet; click a column header to sort"));
  connect(view, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(OnViewDoubleClicked(QModelIndex)));
  m_views.append({view, model, proxy});
  return model;
}

const EthRptViewEntry* EthernetReportDlg::FindViewEntry(const QTableView* view) const {
  for (const EthRptViewEntry& entry : m_views)
    if (entry.view == view) return &entry;
  return nullptr;
}

void EthernetReportDlg::TakeOverResults() {
  m_frameIndex = EthReportRowIndex();
  for (int i = 0; i < m_results.packet_rows.size(); ++i) m_frameIndex.insert(m_results.packet_rows[i].row, i);
  for (int f = 0; f < 5; ++f) {
    m_convRows[f].clear();
    m_endpointRows[f].clear();
  }
  for (int k = 0; k < m_results.conversations.size(); ++k)
    for (int f = 0; f < 5; ++f)
      if (m_results.conversations[k].type == QLatin1String(kFamilyNames[f])) m_convRows[f].append(k);
  for (int k = 0; k < m_results.endpoints.size(); ++k)
    for (int f = 0; f < 5; ++f)
      if (m_results.endpoints[k].type == QLatin1String(kFamilyNames[f])) m_endpointRows[f].append(k);
  RefreshAllViews();
  m_ui->m_pExportBtn->setEnabled(m_results.packet_count > 0);
  ShowPage(m_ui->m_pPacketsPage);
  if (!m_results.packet_rows.isEmpty() && m_ui->m_pPacketView->model()->rowCount() > 0)
    m_ui->m_pPacketView->selectRow(0);
}

void EthernetReportDlg::OnFilterChanged() {
  const QString text = m_ui->m_pFilterEdit->text().trimmed();
  const bool issues_only = m_ui->m_pIssuesOnlyCheck->isChecked();
  for (const EthRptViewEntry& entry : m_views)
    entry.proxy->SetTextFilter(entry.view == m_ui->m_pPacketView ? QString() : text, issues_only);
  for (QTreeWidget* tree : {m_ui->m_pProtoTree, m_ui->m_pExpertTree})
    for (int i = 0; i < tree->topLevelItemCount(); ++i) FilterTreeItem(tree->topLevelItem(i), text);
  UpdateSummaryLine();
}

void EthernetReportDlg::OnIoSettingsChanged() {
  const QVector<EthPacketRow>& rows = m_results.packet_rows;
  if (rows.isEmpty()) {
    m_ui->m_pIoGraph->Clear();
    return;
  }
  const double interval = m_ui->m_pIoIntervalCombo->currentData().toDouble();
  const int unit = m_ui->m_pIoUnitCombo->currentIndex();
  uint64_t step = uint64_t(interval * 1e12);
  if (step == 0) step = 1;
  const uint64_t first = uint64_t(m_results.first_time_ps);
  const uint64_t count = (uint64_t(m_results.last_time_ps) - first) / step + 1;
  // A longer capture puts every later packet into the last interval.
  const int n = int(std::min<uint64_t>(count, 100000));
  QVector<double> values(n, 0.0);
  QVector<int> marks(n, 0);
  for (const EthPacketRow& row : rows) {
    const uint64_t i = std::min<uint64_t>((uint64_t(row.time_ps) - first) / step, uint64_t(n - 1));
    values[int(i)] += unit == 0 ? 1.0 : unit == 1 ? double(row.length) : double(row.length) * 8.0;
    if (row.expert_level >= 2) marks[int(i)] += 1;
  }
  const QString label = (unit == 0   ? tr("Packets")
                         : unit == 1 ? tr("Bytes")
                                     : tr("Bits")) +
                        QStringLiteral(" / ") + m_ui->m_pIoIntervalCombo->currentText();
  m_ui->m_pIoGraph->SetSeries(values, marks, interval, label);
}

void EthernetReportDlg::OnIoIntervalClicked(int interval) {
  const double seconds = m_ui->m_pIoIntervalCombo->currentData().toDouble();
  const uint64_t start = uint64_t(m_results.first_time_ps) + uint64_t(interval * seconds * 1e12);
  for (const EthPacketRow& row : m_results.packet_rows) {
    if (uint64_t(row.time_ps) >= start) {
      GoToPacket(row.row);
      return;
    }
  }
}
