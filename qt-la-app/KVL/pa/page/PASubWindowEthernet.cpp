// The protocol-analyzer page's hand-over to the Ethernet windows: the
// frames of its packet table, collected when a window asks for them, the
// data key that tells the Ethernet report whether its kept analysis still
// describes the page, and the windows themselves.

#include "core/WorkDirectories.h"
#include "core/lists/zQListFileExt.h"
#include "ethernet/analysis/KeptPacketStore.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/RcpSettingsDlg.h"
#include "ethernet/window/media/EthernetMediaExportDlg.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PACellText.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <mutex>

namespace {

constexpr int kSgmii = 0x210041A;

// Payload bytes of a cell: a byte cell holds a tagged array; a text cell
// may hold the bytes as hexadecimal ("45 00 00 1c", "4500001c").
QByteArray PayloadOfCell(const QVariant& cell) {
  if (cell.type() == QVariant::ByteArray) return UnpackTaggedBytes(cell.toByteArray());
  static const QRegularExpression kSeparators(QStringLiteral("[\\s:-]"));
  QString digits = cell.toString();
  digits.remove(kSeparators);
  static const QRegularExpression kHex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
  if (digits.isEmpty() || !kHex.match(digits).hasMatch()) return QByteArray();
  return QByteArray::fromHex(digits.toLatin1());
}

struct RowFrame {
  QString dst;
  QString src;
  uint16_t ethertype = 0;
  QByteArray data;
};

// The first cell layout that gives a frame; a layout counts only when its
// payload cell lies before the model's last column.
bool FrameOfRow(const PAReportRecord& row, int columns, RowFrame* frame) {
  const int layouts[2][4] = {{1, 2, 3, 4}, {0, 1, 2, 7}};
  for (const auto& layout : layouts) {
    if (layout[3] >= columns - 1 || layout[3] >= PAReportRecord::kCellCount) continue;
    const QString dst = row.CellText(layout[0]).trimmed(), src = row.CellText(layout[1]).trimmed();
    bool ok = false;
    const uint type = CutAtSpaceOrParen(row.CellText(layout[2]).trimmed()).toUInt(&ok, 16);
    if (dst.isEmpty() || src.isEmpty() || !ok || type > 0xFFFF) continue;
    const QByteArray data = PayloadOfCell(row.cells[layout[3]]);
    if (data.isEmpty()) continue;
    frame->dst = dst;
    frame->src = src;
    frame->ethertype = uint16_t(type);
    frame->data = data;
    return true;
  }
  return false;
}

int64_t RowTimePs(const PAReportRecord& row) {
  return row.timeStamp == PAReportRecord::kNoTime ? 0 : int64_t(row.timeStamp);
}

// Walks the source rows of a table (the filter's shown rows while a filter
// is in effect) under the filter's map lock; false without a model or list.
template <typename Visit>
bool VisitSourceRows(PAFilterModel* filter, PADataModel* model, bool* filtered, Visit visit) {
  if (!model) return false;
  if (filter && !filter->IsPassThrough()) {
    std::unique_lock<std::mutex> lock(*filter->MapMutex());
    zQListFileExt<PAReportRecord>* shown = filter->ShownList();
    if (!shown) return false;
    if (filtered) *filtered = true;
    visit(shown);
    return true;
  }
  zQListFileExt<PAReportRecord>* list = model->ReportList();
  if (!list) return false;
  if (filtered) *filtered = false;
  visit(list);
  return true;
}

void Inform(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

void Warn(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

int PASubWindow::PacketTable() const { return int(ProtocolId) == kSgmii ? 1 : CurrentTable(); }

PASubWindow::ReportPacketSource PASubWindow::MakeReportPacketSource(int table, const QString& title) {
  return [this, table, title](EthernetReportPacketList& out, const std::function<void(int, int)>& progress) {
    CollectReportPackets(table, title, out, progress);
  };
}

void PASubWindow::CollectReportPackets(int table, const QString& title, EthernetReportPacketList& out,
                                       const std::function<void(int, int)>& progress) {
  if (IsCaptureRunning() && !IsCapturePaused()) {
    Inform(title, tr("Please pause or stop the capture before analyzing the report."));
    return;
  }
  table &= 1;
  PADataModel* model = dataModel_[table];
  const int columns = model ? model->columnCount() : 0;
  VisitSourceRows(filterModel_[table], model, nullptr, [&](zQListFileExt<PAReportRecord>* rows) {
    const int n = int(rows->count());
    out.reserve(out.size() + n);
    for (int i = 0; i < n; ++i) {
      if (i % 2000 == 0 && progress) progress(i, n);
      RowFrame frame;
      const PAReportRecord row = rows->constAt(i);
      if (!FrameOfRow(row, columns, &frame)) continue;
      EthernetReportPacket packet;
      packet.dst = frame.dst;
      packet.src = frame.src;
      packet.ethertype = frame.ethertype;
      packet.data = frame.data;
      packet.time_ps = RowTimePs(row);
      packet.row = i + 1;
      out.append(packet);
    }
    if (progress) progress(n, n);
  });
}

void PASubWindow::CollectMediaPackets(int table, QVector<EthernetMediaPacket>& out,
                                      const std::function<void(int, int)>& progress) {
  table &= 1;
  PADataModel* model = dataModel_[table];
  const int columns = model ? model->columnCount() : 0;
  VisitSourceRows(filterModel_[table], model, nullptr, [&](zQListFileExt<PAReportRecord>* rows) {
    const int n = int(rows->count());
    out.reserve(out.size() + n);
    for (int i = 0; i < n; ++i) {
      if (i % 2000 == 0 && progress) progress(i, n);
      RowFrame frame;
      const PAReportRecord row = rows->constAt(i);
      if (!FrameOfRow(row, columns, &frame)) continue;
      EthernetMediaPacket packet;
      packet.dst = frame.dst;
      packet.src = frame.src;
      packet.ethertype = frame.ethertype;
      packet.data = frame.data;
      packet.time_ps = RowTimePs(row);
      out.append(packet);
    }
    if (progress) progress(n, n);
  });
}

QString PASubWindow::ReportDataKey(int table) const {
  table &= 1;
  QString key;
  bool filtered = false;
  VisitSourceRows(filterModel_[table], dataModel_[table], &filtered, [&](zQListFileExt<PAReportRecord>* rows) {
    const qint64 n = rows->count();
    if (n == 0) return;
    key = QStringLiteral("%1|%2|%3|%4|%5|%6")
              .arg(table)
              .arg(filtered ? 1 : 0)
              .arg(n)
              .arg(RowTimePs(rows->constAt(0)))
              .arg(RowTimePs(rows->constAt(n - 1)))
              .arg(FilePath().isEmpty() ? WindowTitle() : FilePath());
  });
  return key;
}

void PASubWindow::SetupEthernetActions() {
  QAction* saveCsv = ui_->toolBar->addAction(QIcon(":/icon/res/XWT_LA_SaveRpt.png"), tr("Save to TXT/CSV"));
  saveCsv->setObjectName("actionSaveCsv");
  connect(saveCsv, &QAction::triggered, this, &PASubWindow::on_SaveCSV);
  savePcapAction_ = ui_->toolBar->addAction(QIcon(":/icon/res/XWT_Save.png"), tr("Save as PCAP"));
  savePcapAction_->setObjectName("actionSavePcap");
  connect(savePcapAction_, &QAction::triggered, this, &PASubWindow::on_SavePCAP);
  // The Ethernet windows of protocols with PCAP support, under one button.
  auto* menu = new QMenu(this);
  QAction* media = menu->addAction(QIcon(":/icon/res/XWT_ShowSearchResult.png"), tr("Export AVTP Media..."));
  media->setObjectName("actionExportAvtpMedia");
  connect(media, &QAction::triggered, this, &PASubWindow::onExportAvtpMedia);
  QAction* report = menu->addAction(QIcon(":/icon/res/XWT_PARpt.png"), tr("Ethernet Report..."));
  report->setObjectName("actionEthernetReport");
  connect(report, &QAction::triggered, this, &PASubWindow::onEthernetReport);
  QAction* rcp = menu->addAction(QIcon(":/icon/res/XWT_ProtocolCfg.png"), tr("RCP Endpoint Settings..."));
  rcp->setObjectName("actionRcpSettings");
  connect(rcp, &QAction::triggered, this, &PASubWindow::onRcpSettings);
  auto* button = new QToolButton(ui_->toolBar);
  button->setObjectName("ethernetButton");
  button->setText(tr("Ethernet"));
  button->setIcon(QIcon(":/icon/res/XWT_PARpt.png"));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setMenu(menu);
  ethernetMenuAction_ = ui_->toolBar->addWidget(button);
  ethernetMenuAction_->setVisible(paActionsVisible_);
  savePcapAction_->setVisible(paActionsVisible_);
}

void PASubWindow::onEthernetReport() {
  if (ethReport_) {
    ethReport_->showNormal();
    ethReport_->raise();
    ethReport_->activateWindow();
    return;
  }
  const QString title = tr("Ethernet Report");
  if (IsCaptureRunning() && !IsCapturePaused()) {
    Inform(title, tr("Please pause or stop the capture before analyzing the report."));
    return;
  }
  if (!context_->HasPcapSupport()) {
    Warn(this, title, tr("Ethernet Report is only supported for protocols with PCAP support."));
    return;
  }
  const int table = PacketTable();
  if (!dataModel_[table & 1]) return;
  if (!CurrentTableHasRows()) {
    Inform(title, tr("No report data to scan."));
    return;
  }
  auto* window = new EthernetReportDlg(MakeReportPacketSource(table, title), this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setModal(false);
  window->SetShowFrameHandler([this, table](int row) {
    // Rows are numbered within the source rows, which are the view's rows.
    QTableView* view = TableView(table);
    if (view && view->model() && row > 0 && row <= view->model()->rowCount()) {
      view->selectRow(row - 1);
      view->scrollTo(view->model()->index(row - 1, 0));
    }
  });
  window->SetKeptFolder(PreparePacketStoreFolder(GetWorkingDirectory()));
  window->AttachSession(&ethSession_, [this, table] { return ReportDataKey(table); });
  ethReport_ = window;
  window->show();
}

void PASubWindow::onExportAvtpMedia() {
  const QString title = tr("Export AVTP Media");
  if (IsCaptureRunning() && !IsCapturePaused()) {
    Inform(title, tr("Please pause or stop the capture before analyzing Audio/Video data."));
    return;
  }
  if (!context_->HasPcapSupport()) {
    Warn(this, title, tr("Export AVTP Media is only supported for protocols with PCAP support."));
    return;
  }
  const int table = PacketTable();
  if (!dataModel_[table & 1] || !CurrentTableHasRows()) {
    Inform(title, tr("No report data to scan."));
    return;
  }
  EthernetMediaExportDlg dialog(
      [this, table](QVector<EthernetMediaPacket>& out, const std::function<void(int, int)>& progress) {
        CollectMediaPackets(table, out, progress);
      },
      GetWorkingDirectory(), this);
  dialog.exec();
}

void PASubWindow::onRcpSettings() {
  RcpSettingsDlg::PacketSource source;
  const int table = PacketTable();
  if (context_->HasPcapSupport() && dataModel_[table & 1] && CurrentTableHasRows())
    source = MakeReportPacketSource(table, tr("RCP Endpoint Settings"));
  RcpSettingsDlg dialog(RcpSettingsDlg::DefaultFilePath(GetWorkingDirectory()), source, this);
  dialog.exec();
}

EthernetReportDlg* PASubWindow::EthernetReport() const { return ethReport_; }
