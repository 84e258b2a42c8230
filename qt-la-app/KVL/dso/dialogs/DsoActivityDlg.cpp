#include "dso/dialogs/DsoActivityDlg.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/WorkDirectories.h"
#include "dso/dialogs/DsoDialogResources.h"
#include "dso/link/DsoActivityMonitor.h"
#include "dso/link/DsoStackStore.h"

namespace DsoStackV2 {

namespace {

QFont arial(int size, bool bold = false) {
  QFont font("Arial", size);
  font.setBold(bold);
  return font;
}

}  // namespace

DsoActivityDlg::DsoActivityDlg(QWidget* parent) : QDialog(parent) {
  InitDsoDialogResources();
  setObjectName("DsoActivityDlg");
  setWindowTitle("DSO Activity");
  resize(520, 420);
  setFont(arial(10));
  setStyleSheet("QDialog#DsoActivityDlg * { font-family: Arial; }");
  setWindowFlags((windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint) & ~Qt::WindowContextHelpButtonHint);

  auto* mainLayout = new QVBoxLayout(this);
  mainLayout->setObjectName("mainLayout");
  lbRoute_ = new QLabel(this);
  lbRoute_->setObjectName("lbRoute");
  lbRoute_->setFont(arial(10, true));
  lbRoute_->setWordWrap(true);
  mainLayout->addWidget(lbRoute_);

  auto* gbNow = new QGroupBox("Processing", this);
  gbNow->setObjectName("gbNow");
  auto* nowLayout = new QVBoxLayout(gbNow);
  nowLayout->setObjectName("nowLayout");
  lbStage_ = new QLabel("idle", gbNow);
  lbStage_->setObjectName("lbStage");
  lbCommand_ = new QLabel("-", gbNow);
  lbCommand_->setObjectName("lbCommand");
  lbCommand_->setFont(arial(11, true));
  lbCommand_->setWordWrap(true);
  lbCommand_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lbElapsed_ = new QLabel(gbNow);
  lbElapsed_->setObjectName("lbElapsed");
  nowLayout->addWidget(lbStage_);
  nowLayout->addWidget(lbCommand_);
  nowLayout->addWidget(lbElapsed_);
  mainLayout->addWidget(gbNow);

  auto* buttonLayout = new QHBoxLayout();
  buttonLayout->setObjectName("buttonLayout");
  bnInterrupt_ = new QPushButton(QIcon(":/icon/res/XWT_Stop.png"), "Interrupt", this);
  bnInterrupt_->setObjectName("bnInterrupt");
  bnInterrupt_->setToolTip(
      "Refuse every further command so the sequence stops. The call already in progress still has to time "
      "out "
      "on its own.");
  bnClear_ = new QPushButton(QIcon(":/icon/res/XWT_Clear.png"), "Clear list", this);
  bnClear_->setObjectName("bnClear");
  bnExport_ = new QPushButton(QIcon(":/image/res/XWT_ShowLatest.png"), "Export CSV...", this);
  bnExport_->setObjectName("bnExport");
  bnExport_->setToolTip("Write the list to a CSV file, oldest command first");
  lbInterruptState_ = new QLabel(this);
  lbInterruptState_->setObjectName("lbInterruptState");
  buttonLayout->addWidget(bnInterrupt_);
  buttonLayout->addWidget(bnClear_);
  buttonLayout->addWidget(bnExport_);
  buttonLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttonLayout->addWidget(lbInterruptState_);
  mainLayout->addLayout(buttonLayout);

  twHistory_ = new QTableWidget(0, 4, this);
  twHistory_->setObjectName("twHistory");
  twHistory_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twHistory_->setSelectionBehavior(QAbstractItemView::SelectRows);
  twHistory_->setHorizontalHeaderLabels({"Stage", "Command", "ms", "Result"});
  twHistory_->setColumnWidth(0, 110);
  twHistory_->setColumnWidth(1, 190);
  twHistory_->setColumnWidth(2, 50);
  twHistory_->horizontalHeader()->setStretchLastSection(true);
  twHistory_->verticalHeader()->hide();
  mainLayout->addWidget(twHistory_);

  connect(bnInterrupt_, &QPushButton::clicked, this, &DsoActivityDlg::onInterrupt);
  connect(bnClear_, &QPushButton::clicked, this, &DsoActivityDlg::onClear);
  connect(bnExport_, &QPushButton::clicked, this, &DsoActivityDlg::onExport);
  refreshTimer_ = new QTimer(this);
  connect(refreshTimer_, &QTimer::timeout, this, &DsoActivityDlg::onRefresh);
  refreshTimer_->start(100);
  updateRoute();
  DsoActivityMonitor::Instance().SetObserver(this);
  onRefresh();
}

DsoActivityDlg::~DsoActivityDlg() { DsoActivityMonitor::Instance().SetObserver(nullptr); }

DsoActivityDlg* DsoActivityDlg::ShowFor(QWidget* anchor) {
  QWidget* top = anchor ? anchor->window() : nullptr;
  DsoActivityDlg* dialog = top ? top->findChild<DsoActivityDlg*>(kObjectName) : nullptr;
  if (!dialog) {
    dialog = new DsoActivityDlg(top);
    dialog->setObjectName(kObjectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
  }
  dialog->show();
  dialog->raise();
  return dialog;
}

QString DsoActivityDlg::ElapsedText(int milliseconds) {
  if (milliseconds < 1000) return QString("%1 ms").arg(milliseconds);
  return QString("waiting %1.%2 s").arg(milliseconds / 1000).arg((milliseconds % 1000) / 100);
}

void DsoActivityDlg::OnActivityStarted() {
  updateNow();
  lbStage_->repaint();
  lbCommand_->repaint();
  lbElapsed_->repaint();
}

void DsoActivityDlg::updateRoute() {
  if (UseDsoStackV2()) {
    lbRoute_->setText(QString("Route: %1").arg(DsoStackRouteName()));
    lbRoute_->setStyleSheet("color: #1d5d1d; font-family: Arial;");
  } else {
    lbRoute_->setText(
        QString("Route: %1 - this monitor only sees the generic stack, so it stays empty on this route.")
            .arg(DsoStackRouteName()));
    lbRoute_->setStyleSheet("color: #b06c00; font-family: Arial;");
  }
}

void DsoActivityDlg::updateNow() {
  DsoActivityMonitor& model = DsoActivityMonitor::Instance();
  if (model.IsBusy()) {
    const DsoActivityRecord record = model.Current();
    const int elapsed = model.CurrentElapsedMs();
    lbStage_->setText(record.stage.isEmpty() ? record.resource
                                             : QString("%1  -  %2").arg(record.stage, record.resource));
    lbCommand_->setText(record.command);
    lbElapsed_->setText(ElapsedText(elapsed));
  } else {
    const QString stage = model.Stage();
    lbStage_->setText(stage.isEmpty() ? QString("idle") : QString("%1 - idle").arg(stage));
    lbCommand_->setText("-");
    lbElapsed_->clear();
  }
}

void DsoActivityDlg::refreshHistory() {
  const QList<DsoActivityRecord> history = DsoActivityMonitor::Instance().History();
  if (history.size() == rowsShown_) return;
  QScrollBar* bar = twHistory_->verticalScrollBar();
  const bool follow = rowsShown_ < 0 || bar->value() >= bar->maximum();
  rowsShown_ = history.size();
  twHistory_->setRowCount(history.size());
  for (int row = 0; row < history.size(); ++row) {
    const DsoActivityRecord& record = history.at(row);
    twHistory_->setItem(row, 0, new QTableWidgetItem(record.stage));
    twHistory_->setItem(row, 1, new QTableWidgetItem(record.command));
    twHistory_->setItem(row, 2, new QTableWidgetItem(QString::number(record.elapsedMs)));
    auto* result = new QTableWidgetItem(record.result);
    if (!record.ok) result->setForeground(QColor(192, 0, 0));
    twHistory_->setItem(row, 3, result);
  }
  if (follow) twHistory_->scrollToBottom();
}

void DsoActivityDlg::onRefresh() {
  updateRoute();
  updateNow();
  refreshHistory();
  lbInterruptState_->setText(DsoActivityMonitor::Instance().IsInterruptRequested() ? "interrupt set" : "");
}

void DsoActivityDlg::onInterrupt() {
  DsoActivityMonitor::Instance().RequestInterrupt();
  lbInterruptState_->setText("interrupt set");
  lbInterruptState_->repaint();
}

void DsoActivityDlg::onClear() {
  DsoActivityMonitor::Instance().ClearHistory();
  rowsShown_ = -1;
  refreshHistory();
}

void DsoActivityDlg::onExport() {
  const QString title = "Export DSO Activity";
  if (DsoActivityMonitor::Instance().History().isEmpty()) {
    QMessageBox::information(this, title, "The list is empty, nothing to export.");
    return;
  }
  const QString proposed = GetWorkingDirectory() + DsoActivityMonitor::DefaultExportName();
  const QString path =
      QFileDialog::getSaveFileName(this, title, proposed, "CSV files (*.csv);;All files (*.*)");
  if (path.isEmpty()) return;
  QString error;
  if (DsoActivityMonitor::Instance().ExportCsv(path, error))
    QMessageBox::information(this, title, "Exported to:\n" + path);
  else
    QMessageBox::warning(this, title, error);
}

}  // namespace DsoStackV2
