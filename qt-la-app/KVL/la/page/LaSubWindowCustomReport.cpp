// The customized report of the LA page: its settings from the report area,
// the runs after captures and file loads, the widths the user gives its
// columns, and its section of the page body.
#include "la/page/LaSubWindow.h"

#include "la/reports/LaCustomizeRptHandler.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ZqTableView.h"

#include <QHeaderView>
#include <QMutexLocker>
#include <QTableView>
#include <QTimer>

void LaSubWindow::on_tbCustRpt_clicked() {
  if (area_->IsDecodeRunning()) {
    WaveformArea::ShowMainWindowMessage(this, tr("Another decoder is processing, please try again later"));
    return;
  }
  if (area_->RefuseEditWhileCapturing()) return;
  if (custRpt_->ShowSettings(area_, this)) {
    area_->ClearReportSelection();
    CacheCustRptBlock();
    SetModified(true);
  }
}

void LaSubWindow::StartCustomReportWhenDecoded() {
  if (!custRpt_->HasSelection() || area_->HasSelectedDecode()) return;
  // The decoders of the page run first: the report reads their settings.
  if (!custRptStart_) {
    custRptStart_ = new QTimer(this);
    custRptStart_->setInterval(100);
    connect(custRptStart_, &QTimer::timeout, this, [this] {
      if (area_->IsDecodeRunning()) return;
      custRptStart_->stop();
      custRpt_->StartReport(area_);
    });
  }
  custRptStart_->start();
}

void LaSubWindow::onReportColumnResized() {
  if (reportName_ != QLatin1String(LaCustomizeRptHandler::kReportName) || area_->HasSelectedDecode()) return;
  QList<int> widths;
  QHeaderView* header = reportView_->tableView()->horizontalHeader();
  for (int c = 0; c < header->count(); ++c) widths << header->sectionSize(c);
  custRpt_->SetUserColumnWidths(widths);
  CacheCustRptBlock();
}

void LaSubWindow::CacheCustRptBlock() {
  const QByteArray block = custRpt_->HasSelection() ? custRpt_->SaveBlock() : QByteArray();
  QMutexLocker lock(&dataLock_);
  custRptBlock_ = block;
}

void LaSubWindow::ApplyLoadedCustRptBlock() {
  QByteArray block;
  qint64 format = 0;
  {
    QMutexLocker lock(&dataLock_);
    block.swap(pendingCustRptBlock_);
    format = pendingCustRptFormat_;
  }
  if (block.isEmpty() || !custRpt_->LoadBlock(block, format)) return;
  CacheCustRptBlock();
  StartCustomReportWhenDecoded();
}
