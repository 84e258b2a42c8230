// Statistics and status bar of a protocol-analyzer page: the navigator and
// statistics trees filled from the protocol's statistics snapshots, the
// statistics of a display range of rows, and the status bar's packet count,
// elapsed time, filter state and progress bars.
#include "pa/page/PASubWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtEndian>
#include <atomic>

#include "ZqLARunCodes.h"
#include "core/lists/zQListFileExt.h"
#include "device/DeviceApi.h"
#include "pa/PAReportRecord.h"
#include "pa/capture/ElapsedTimeText.h"
#include "pa/capture/PACapture.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/framework/PTC_STAT.h"
#include "pa/framework/cCommonWidgetChange.h"
#include "pa/page/PARangeStatistics.h"
#include "pa/page/PAStatTree.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/page/cRecordList.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

namespace {

// The frame protocols are this id and the ones that differ from it in bits
// 24 and 25 only (LTPI, 0x210060E, among them).
constexpr quint32 kFrameProtocolBase = 17827342;
const char* const kNoDeviceStyle = "border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);";
const char* const kGreen = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204)";
const char* const kApplyPending = "background:rgb(204, 255, 204)";
const char* const kBarStyle = "border:1px solid grey; border-radius: 5px;background:rgb(%1,%2,%3);";

// The logger modes refresh the device bar on every second call, counted
// over all pages.
std::atomic<int> deviceProgressCalls{0};

bool IsFrameProtocol(quint32 id) { return ((id - kFrameProtocolBase) & ~0x03000000u) == 0; }

void BarColour(int row, int* r, int* g, int* b) {
  static const int kColours[][3] = {{153, 204, 255}, {255, 204, 204}, {255, 153, 153},
                                    {255, 102, 102}, {255, 51, 51},   {255, 30, 30}};
  const int i = row <= 5 ? 0 : qMin(row, 10) - 5;
  *r = kColours[i][0];
  *g = kColours[i][1];
  *b = kColours[i][2];
}

}  // namespace

void PASubWindow::ResetDeviceProgressCalls() { deviceProgressCalls.store(0); }

void PASubWindow::AlignStatisticsResultTable() {
  if (singleTable_) return;
  if (resultTable_[2] != CurrentTable()) {
    resultTable_[2] = CurrentTable();
    RefreshResultListColumns();
    ui_->navTreeWidget->clear();
  }
}

QList<PTC_STAT*>* PASubWindow::UpdateStatistics() {
  navSaveButton_->setEnabled(false);
  if (reportList_[0]->isEmpty()) return nullptr;
  const bool frame = IsFrameProtocol(ProtocolId);
  QString first;
  if (frame && singleTable_)
    first = QStringLiteral("Frame");
  else if (CurrentTable() == 1)
    first = QStringLiteral("SubFrame");
  else
    first = frame ? QStringLiteral("Frame") : QStringLiteral("Txns");
  const QString second = frame ? QStringLiteral("Error") : QStringLiteral("Bytes");
  for (QTreeWidget* tree : {ui_->navTreeWidget, ui_->statTreeWidget}) {
    tree->headerItem()->setText(1, first);
    tree->headerItem()->setText(2, second);
  }
  AlignStatisticsResultTable();

  // The protocol hands out a snapshot; the live tree stays with its decoder.
  QList<PTC_STAT*>* list = context_->GetStatItems(CurrentTable());
  if (!list || list->isEmpty()) {
    PAStatTree::Fill(ui_->navTreeWidget, list, -1);
    ui_->statTreeWidget->clear();
    return list;
  }
  navSaveButton_->setEnabled(list->size() > 1);
  PAStatTree::Fill(ui_->navTreeWidget, list, -1);
  const QList<QTreeWidgetItem*> selected = ui_->navTreeWidget->selectedItems();
  if (selected.isEmpty()) return nullptr;
  if (PAStatTree::TagOf(selected.first()) == -1) {
    const int index = PAStatTree::IndexOf(selected.first());
    if (index >= 0 && index < list->size())
      PAStatTree::Fill(ui_->statTreeWidget, list->at(index)->children, index);
  }
  return list;
}

QList<PTC_STAT*>* PASubWindow::UpdateStatisticsByRange() {
  navSaveButton_->setEnabled(false);
  if (rangeStart_ < 0 || rangeEnd_ < 0 || rangeEnd_ < rangeStart_) {
    ui_->navTreeWidget->clear();
    return nullptr;
  }
  if (reportList_[0]->isEmpty()) return nullptr;
  AlignStatisticsResultTable();
  if (!rangeStatistics_) rangeStatistics_ = new PARangeStatistics;
  const int table = CurrentTable();
  QList<PTC_STAT*>* list = rangeStatistics_->Get([&] { return context_->GetStatItems(table); }, rangeStart_,
                                                 rangeEnd_, table, running_.load());
  if (!list || list->isEmpty()) return nullptr;
  navSaveButton_->setEnabled(list->size() > 1);
  PAStatTree::Fill(ui_->navTreeWidget, list, -1);
  const QList<QTreeWidgetItem*> selected = ui_->navTreeWidget->selectedItems();
  if (!selected.isEmpty() && PAStatTree::TagOf(selected.first()) == -1) {
    const int index = PAStatTree::IndexOf(selected.first());
    if (index >= 0 && index < list->size())
      PAStatTree::Fill(ui_->statTreeWidget, list->at(index)->children, index);
  }
  return list;
}

void PASubWindow::ClearStatistics(int iIdx) {
  if (iIdx != -1 && store_) store_->FreeStatLists(iIdx);
  ResetAllResultWindows();
  if (rangeStatistics_) rangeStatistics_->Free();
  ui_->navTreeWidget->clear();
  ui_->statTreeWidget->clear();
}

void PASubWindow::ClearStatResultUI() {
  delete currentStatItem_;
  currentStatItem_ = nullptr;
  if (rangeStatistics_) rangeStatistics_->Free();
  for (cRecordList* window : resultWindows_[2]) window->ResetRows(true);
  ui_->navTreeWidget->clear();
  ui_->statTreeWidget->clear();
}

void PASubWindow::ResetAllResultWindows() {
  delete currentStatItem_;
  currentStatItem_ = nullptr;
  for (auto& windows : resultWindows_)
    for (cRecordList* window : windows) window->ResetRows(true);
}

void PASubWindow::ResetAllResultWindowsQuiet() {
  for (auto& windows : resultWindows_)
    for (cRecordList* window : windows) window->ResetRows(false);
}

void PASubWindow::RefreshStatisticsResultRows() { emit sig_OnUpdateResultWinData(); }

void PASubWindow::onNavTreeWidget_Changed() {
  ui_->statTreeWidget->clear();
  if (rangeStart_ > 0 && ui_->enableRangeCheckBox->isChecked())
    UpdateStatisticsByRange();
  else
    UpdateStatistics();
  const QList<QTreeWidgetItem*> selected = ui_->navTreeWidget->selectedItems();
  if (!selected.isEmpty()) on_statTreeWidget_itemClicked(selected.first(), 0);
}

void PASubWindow::on_statTreeWidget_itemClicked(QTreeWidgetItem* item, int) {
  const bool same =
      item && currentStatItem_ &&
      item->data(0, PAStatTree::kItemDataRole) == currentStatItem_->data(0, PAStatTree::kItemDataRole) &&
      item->text(0) == currentStatItem_->text(0);
  if (item && !same) {
    delete currentStatItem_;
    currentStatItem_ = item->clone();
    UpdateStatistics();
    ResetResultWindowRows(2);
  }
  emit sig_OnUpdateResultWinData();
}

void PASubWindow::onEnableRangeToggled(bool checked) {
  ui_->rangeStartEdit->setEnabled(checked);
  ui_->rangeEndEdit->setEnabled(checked);
  // The edits' own text changes would start the timer again.
  const QSignalBlocker blockStart(ui_->rangeStartEdit), blockEnd(ui_->rangeEndEdit);
  if (checked) {
    const int n = DisplayRowCount();
    ui_->rangeStartEdit->setText(QStringLiteral("2"));
    ui_->rangeEndEdit->setText(QString::number(n));
    rangeStart_ = 2;
    rangeEnd_ = n;
    UpdateStatisticsByRange();
  } else {
    ui_->rangeStartEdit->clear();
    ui_->rangeEndEdit->clear();
    rangeStart_ = rangeEnd_ = 0;
    if (rangeStatistics_) rangeStatistics_->Free();
    UpdateStatistics();
  }
  rangeTimer_->stop();
  RefreshStatisticsResultRows();
}

void PASubWindow::onRangeEditApply() {
  rangeTimer_->stop();
  if (!ui_->enableRangeCheckBox->isChecked()) return;
  bool startOk = false, endOk = false;
  const qint64 start = ui_->rangeStartEdit->text().toLongLong(&startOk, 10);
  const qint64 end = ui_->rangeEndEdit->text().toLongLong(&endOk, 10);
  if (!startOk || !endOk || end < start || (start == rangeStart_ && end == rangeEnd_)) return;
  rangeStart_ = start;
  rangeEnd_ = end;
  UpdateStatisticsByRange();
  RefreshStatisticsResultRows();
}

int PASubWindow::DisplayRowCount() {
  const int table = CurrentTable();
  if (!dataModel_[table] || graphMode_ != 0) return 0;
  qint64 n = 0;
  {
    QMutexLocker lock(&listMutex_[table]);
    n = dataModel_[table]->ReportList()->count();
  }
  if (n == 0) return 0;
  // The marker rows "Capture Started" and, once stopped, "Capture Stopped".
  n -= dataLost_ + (running_.load() ? 1 : 2);
  return int(qBound<qint64>(0, n, INT_MAX));
}

void PASubWindow::UpdateStatusBar() {
  if (SlotNumber[0] >= kNoSlot) {
    packetLabel_->setText(QStringLiteral("Packet:---"));
    packetLabel_->setStyleSheet(kNoDeviceStyle);
    bufferingBar_->reset();
    bufferingBar_->setEnabled(false);
  } else {
    const int n = DisplayRowCount();
    QString text;
    if (n > 0) {
      text = QStringLiteral("Packet: %1").arg(n, 0, 10) + QStringLiteral(" (E:%1)").arg(dataLost_);
      PAFilterModel* filter = filterModel_[CurrentTable()];
      rowTotal_ = filter->HasHideWorker() ? filter->HideShownCount()
                                          : int(dataModel_[CurrentTable()]->ReportList()->count());
      hasRows_ = true;
    } else {
      text = QStringLiteral("Packet:---");
      hasRows_ = false;
      rowTotal_ = 0;
    }
    packetLabel_->setText(text);
    packetLabel_->setStyleSheet(kGreen);
    bufferingBar_->setEnabled(true);
    UpdateCaptureProgress();
    if (capture_ && !capture_->IsStopRequested()) {
      elapsedText_ = FormatElapsedTime(
          captureStart_.isValid() ? captureStart_.msecsTo(QDateTime::currentDateTime()) : 0);
      timeLabel_->setText(elapsedText_);
    } else {
      timeLabel_->setText(elapsedText_.isEmpty() ? QStringLiteral("00:00:00") : elapsedText_);
    }
  }
  if (!Active) BreakBackgroundThread();
  if (!ui_->tableView->isEnabled()) return;

  // The filter dock's Apply button shows the widget's pending edits.
  if (auto* widget = qobject_cast<cCommonWidgetChange*>(filterWidget_[CurrentTable()])) {
    const bool pending = widget->changed != 0;
    ui_->m_FilterApply->setEnabled(pending);
    ui_->m_FilterApply->setStyleSheet(pending ? QString::fromLatin1(kApplyPending) : QString());
  }
  bool hiding = false;
  for (int t = 0; t < (singleTable_ ? 1 : tableCount_); ++t) {
    PAFilterModel* filter = filterModel_[t];
    int reported = 0, next = 0;
    if (filter->GetHideProgress(&reported, &next) && next > reported)
      emit dataModel_[t]->UpdateDisplayUI(reported, next - reported);
    const int count = DisplayRowCount();
    const int examined = filter->HideNextRow();
    if (filter->HasHideWorker() && examined < count && count > 0) {
      hideItemsBar_->setValue(int(qint64(examined) * 100 / count));
      hideItemsBar_->setFormat(QStringLiteral("Hide Items: %1").arg(examined));
      hiding = true;
    }
  }
  hideItemsBar_->setVisible(hiding);
  emit sig_OnUpdateResultWinData();
}

void PASubWindow::UpdateBufferingProgress() {
  if (capture_ && running_.load()) {
    bool active = true;
    const int percent = capture_->GetProgressPercent(&active);
    bufferingBar_->setValue(percent);
    bufferingBar_->setFormat(QStringLiteral("Buffering %1%").arg(percent));
    bufferingBar_->show();
  } else {
    bufferingBar_->hide();
  }
}

void PASubWindow::ShowBufferingProgress() { bufferingBar_->setVisible(capture_ && running_.load()); }

void PASubWindow::UpdateDeviceProgress() {
  if (!capture_ || !running_.load() || !capture_->HasDecodeWorker() || SlotNumber[0] >= kNoSlot) {
    deviceBar_->hide();
    return;
  }
  if (operatingMode_ == 1 || operatingMode_ == 3) {
    if (capture_->IsStopRequested()) {
      deviceBar_->hide();
      return;
    }
    if (deviceProgressCalls.fetch_add(1) % 2 != 0) return;
  }
  liveTrigInfo_ = QRX_FW_TRIG_INFO{};
  DeviceApi::paGetInfo(SlotNumber[0], zqlarun::kInfoFirmwareInfo, liveTrigInfo_.bytes);
  if (!liveTrigInfo_.FirstMarkerValid()) {
    deviceBar_->hide();
    return;
  }
  deviceBar_->setVisible(operatingMode_ != 2);
  const int ring = qMax(1, ringSize_);
  int fill = 0;
  if (!forcedStopPresent_) {
    fill = int(liveTrigInfo_.WriteBlock()) - int(liveTrigInfo_.ReadBlock());
    if (liveTrigInfo_.WriteBlock() < liveTrigInfo_.ReadBlock()) fill += ring;
  } else if (!forcedStopNegative_) {
    fill = int(forcedStopCopy_.WriteBlock()) - int(liveTrigInfo_.ReadBlock());
    if (forcedStopCopy_.WriteBlock() < liveTrigInfo_.ReadBlock()) fill += ring;
    if (fill < 0) {
      forcedStopNegative_ = true;
      fill = 0;
    }
  }
  deviceMemoryFill_ = fill * 100 / ring;
  int shown = deviceMemoryFill_;
  const QByteArray stored = StoredSettings();
  const bool memoryStop = stored.size() > 304 && stored.at(300) != 0;
  if (operatingMode_ == 0 && memoryStop) {
    const int share = qFromLittleEndian<qint32>(stored.constData() + 304);
    if (share > 0) shown = qMin(100, fill * 100 / ring * 100 / share);
  }
  if ((!liveTrigInfo_.MemoryFull() && shown != 100) || forcedStopPresent_) {
    deviceBar_->setValue(shown);
    deviceBar_->setFormat(QStringLiteral("Device memory %1%").arg(shown));
  } else {
    deviceBar_->setFormat(QStringLiteral("Device memory is full!!"));
    deviceBar_->setValue(0);
    deviceMemoryFull_ = true;
    shown = 100;
  }
  int r = 0, g = 0, b = 0;
  BarColour(shown / 10, &r, &g, &b);
  deviceBar_->setStyleSheet(QString::fromLatin1(kBarStyle).arg(r).arg(g).arg(b));
}
