// The page's result windows: search, trigger, statistics and bookmark
// lists, each a dock tabbed with the Waveform dock and bound to one report
// table.
#include "pa/page/PASubWindow.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QTableView>

#include "pa/page/PASubWindowForm.h"
#include "pa/page/cRecordList.h"

namespace {

QString TableLabelFor(int protocolId, int table) {
  switch (protocolId) {
    case 2000:
      return table == 0 ? QStringLiteral("[UniPro]") : QStringLiteral("[UFS]");
    case 34604058:
      return table == 0 ? QStringLiteral("[PCS]") : QStringLiteral("[GMII]");
    case 34604108:
      return table == 0 ? QStringLiteral("[Main Link]") : QStringLiteral("[DP_Aux]");
    default:
      return QString();
  }
}

}  // namespace

QString PASubWindow::ResultWindowTitle(int kind) {
  switch (kind) {
    case 0:
      return tr("Search List");
    case 1:
      return tr("Trigger List");
    case 2:
      return tr("Statistics List");
    case 3:
      return tr("Bookmark List");
    case 4:
      return tr("Pie");
    case 5:
      return tr("Histogram");
    case 6:
      return tr("Measurement List");
    default:
      return QString();
  }
}

void PASubWindow::PrepareResultWindows() {
  for (auto& list : resultWindows_) list.clear();
  frame_->addDockWidget(Qt::BottomDockWidgetArea, ui_->waveWidget);
  frame_->setTabPosition(Qt::BottomDockWidgetArea, QTabWidget::North);
  if (tableCount_ == 2) {
    const QString first = TableLabelFor(int(ProtocolId), 0);
    // Other two-table protocols keep the labels they had.
    if (!first.isEmpty()) {
      tableLabel_[0] = first;
      tableLabel_[1] = TableLabelFor(int(ProtocolId), 1);
    }
  } else {
    tableLabel_[0] = QStringLiteral(" ");
    tableLabel_[1] = QString();
  }
}

cRecordList* PASubWindow::CreateResultWindow(int kind, QTableView* view) {
  if (kind < 0 || kind >= kResultKinds) return nullptr;
  int id = 0;
  for (;; ++id) {
    bool used = false;
    for (const cRecordList* window : resultWindows_[kind]) used = used || window->Id() == id;
    if (!used) break;
  }
  auto* window = new cRecordList(ResultWindowTitle(kind), id, kind, frame_, view ? view : ui_->tableView);
  window->setFont(ui_->waveWidget->font());
  // Tabify with the last dock of the Waveform dock's group before adding
  // this one to the list.
  QDockWidget* last = ui_->waveWidget;
  const QList<QDockWidget*> group = frame_->tabifiedDockWidgets(ui_->waveWidget);
  if (!group.isEmpty()) last = group.last();
  resultWindows_[kind].append(window);
  ConnectResultWindow(window);
  // A window deleted elsewhere leaves its list, and its id is free again.
  connect(window, &QObject::destroyed, this,
          [this, kind, window] { resultWindows_[kind].removeAll(window); });
  frame_->addDockWidget(Qt::BottomDockWidgetArea, window);
  frame_->tabifyDockWidget(last, window);
  for (QTabBar* tabs : frame_->findChildren<QTabBar*>())
    tabs->setStyleSheet(QStringLiteral("font-family: Arial;font-style: normal;font-size: 10pt"));
  return window;
}

void PASubWindow::ShowResultWindows(int kind, bool show) {
  if (kind < 0 || kind >= kResultKinds) return;
  for (cRecordList* window : resultWindows_[kind]) window->SetShown(show);
}

void PASubWindow::RetitleResultWindows() {
  for (int kind = 0; kind < kResultKinds; ++kind) {
    const QList<cRecordList*>& windows = resultWindows_[kind];
    if (windows.size() == 1) {
      windows.first()->setWindowTitle(ResultWindowTitle(kind));
      continue;
    }
    for (int j = 0; j < windows.size(); ++j) {
      const QString label = j < 2 ? tableLabel_[j] : QString();
      windows[j]->setWindowTitle(QStringLiteral("%1 %2").arg(
          ResultWindowTitle(kind), label.isEmpty() ? QString::number(j + 1) : label));
    }
  }
}

void PASubWindow::FreeResultWindows() {
  for (auto& list : resultWindows_) {
    const QList<cRecordList*> windows = list;
    list.clear();
    for (cRecordList* window : windows) {
      frame_->removeDockWidget(window);
      delete window;
    }
  }
}

void PASubWindow::RebuildResultWindows() {
  bool shown[kResultKinds] = {};
  for (int k = 0; k < kResultKinds; ++k)
    shown[k] = !resultWindows_[k].isEmpty() && !resultWindows_[k].first()->isHidden();
  FreeResultWindows();
  PrepareResultWindows();
  for (int k = 0; k < kResultKinds; ++k) CreateResultWindow(k)->SetShown(shown[k]);
  if (tableCount_ == 2) {
    for (int k : {0, 1, 3}) CreateResultWindow(k, ui_->tableView_2)->SetShown(shown[k]);
    singleTable_ = false;
  } else {
    singleTable_ = true;
  }
  RefreshResultWindowVisibility();
  for (auto& list : resultWindows_)
    for (cRecordList* window : list) window->SetRowCount(-1);
  RetitleResultWindows();
}

void PASubWindow::RefreshResultWindowVisibility() {
  for (auto& list : resultWindows_)
    for (cRecordList* window : list) window->ApplyShownState();
}
