// The main window's two faces: the start page while no page is open, the
// page area with the new-page chooser beside its tab bar while pages are.
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutex>
#include <QResizeEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include "app/KVLMainWindow.h"
#include "core/logging/cSystemLog.h"
#include "pages/PageKindRegistry.h"
#include "pages/VirtualSubWindow.h"
#include "ui_KVLMainWindow.h"
#include "widgets/startpage/kvlNewPageWidget.h"
#include "widgets/startpage/kvlStartMenu.h"

namespace {

constexpr int kStartPageWidth = 520;
constexpr int kStartPageHeight = 721;
// The chooser's buttons stop offering new pages at this many pages.
constexpr int kChooserPageLimit = 4;

}  // namespace

void KVLMainWindow::CreateStartPage() {
  startPage = new kvlStartMenu(this);
  // The start page takes the page area's cell while no page is open.
  ui_->gridLayout->addWidget(startPage, 0, 0, 2, 1);
  startPage->hide();
  connect(startPage, &kvlStartMenu::sig_AddPA, this, &KVLMainWindow::onAddPA_triggered);
  connect(startPage, &kvlStartMenu::sig_AddLA, this, &KVLMainWindow::onAddLA_triggered);
  connect(startPage, &kvlStartMenu::sig_AddLA_Live, this, &KVLMainWindow::onAddLA_Live_triggered);
  connect(startPage, &kvlStartMenu::sig_OpenFile, this, &KVLMainWindow::onOpenFile);
  connect(startPage, &kvlStartMenu::sig_SelectFile, this, &KVLMainWindow::on_actionOpen_triggered);
  connect(startPage, &kvlStartMenu::sig_ResumeLast, this, &KVLMainWindow::onResumeLast_triggered);
  connect(startPage, &kvlStartMenu::sig_UpdateRecentList, this, &KVLMainWindow::onUpdateRecentFileList);
  QStringList recent;
  ReadRecentFiles(recent);
  startPage->SetRecentFiles(recent);

  newPageWidget = new kvlNewPageWidget(this);
  newPageWidget->hide();
  connect(newPageWidget, &kvlNewPageWidget::sig_AddLAClicked, this,
          &KVLMainWindow::onAddLA_triggered_Default);
  connect(newPageWidget, &kvlNewPageWidget::sig_AddPAClicked, this, &KVLMainWindow::onAddPA_triggered);
}

void KVLMainWindow::onUpdateRecentFileList(const QStringList& iaRecentFileList) {
  WriteRecentFiles(iaRecentFileList);
  QStringList stored;
  ReadRecentFiles(stored);
  if (startPage) startPage->SetRecentFiles(stored);
}

void KVLMainWindow::on_CheckToolbarEnable() {
  // A resize or repaint caused below comes back here; that call is refused.
  static QMutex guard;
  if (!guard.tryLock()) return;

  const bool hasPage = PageCount() > 0;
  ui_->actionSave->setEnabled(hasPage);
  ui_->actionSave_As->setEnabled(hasPage);
  ui_->actionSave_All->setEnabled(hasPage);
  ui_->actionClose->setEnabled(hasPage);
  ui_->actionClose_All->setEnabled(hasPage);
  RefreshTabStates();

  if (hasPage) {
    startPage->hide();
    ui_->mdiArea->show();
    if (startPageState == 0) showMaximized();
    startPageState = 1;
    PlaceNewPageChooser();
    if (!InResizeHandling) {
      QMdiSubWindow* current = ui_->mdiArea->currentSubWindow();
      auto* page = current ? qobject_cast<VirtualSubWindow*>(current->widget()) : nullptr;
      ApplyPageStyle(page && PageKindRegistry::Instance().IsLogicAnalyzer(page->PageKind));
    }
    newPageWidget->SetButtonsEnabled(PageCount() < kChooserPageLimit);
  } else if (!Closing) {
    ShowStartPage();
  }

  QTimer::singleShot(100, Qt::VeryCoarseTimer, this, [this] { update(); });
  guard.unlock();
}

void KVLMainWindow::ShowStartPage() {
  const bool centre = startPageState != 0 && !RestorePending;
  if (isVisible()) showNormal();
  if (WindowShown) startPageState = 0;
  QStringList recent;
  ReadRecentFiles(recent);
  startPage->SetRecentFiles(recent);
  startPage->SetLiveButtonVisible(true);
  ui_->mdiArea->hide();
  newPageWidget->hide();
  if (centre) {
    resize(kStartPageWidth, kStartPageHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->geometry();
      const QRect window = rect();
      move((area.left() + area.right()) / 2 - (window.left() + window.right()) / 2,
           (area.top() + area.bottom()) / 2 - (window.top() + window.bottom()) / 2);
    }
  }
  startPage->show();
  ApplyPageStyle(false);
  autoGeometry = true;
  if (WindowShown && WorkDirCheckPending) {
    CheckWorkingDirectory();
    WorkDirCheckPending = false;
  }
}

void KVLMainWindow::ShowPageArea() {
  if (startPage) startPage->hide();
  ui_->mdiArea->show();
}

void KVLMainWindow::PlaceNewPageChooser() {
  QTabBar* bar = ui_->mdiArea->findChild<QTabBar*>();
  if (!bar) return;
  // The chooser is a child of the main window, the tab bar one of the page
  // area: positions are taken in the main window's frame.
  const QPoint areaOrigin = ui_->mdiArea->mapTo(this, QPoint(0, 0));
  const QPoint barPos = bar->mapTo(this, QPoint(0, 0));
  const int areaWidth = ui_->mdiArea->width();
  const int tabWidth = bar->sizeHint().width();
  const int chooserWidth = newPageWidget->sizeHint().width();
  const int y = barPos.y() + (bar->height() - newPageWidget->height()) / 2;
  if (tabWidth + 10 + chooserWidth < areaWidth) {
    bar->setFixedWidth(tabWidth + 5);
    newPageWidget->move(barPos.x() + tabWidth + 10, y);
  } else {
    bar->setFixedWidth(areaWidth - chooserWidth);
    newPageWidget->move(areaOrigin.x() + areaWidth - chooserWidth, y);
  }
  newPageWidget->show();
  newPageWidget->raise();
}

void KVLMainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const Qt::WindowStates state = windowState();
  if (isVisible() && !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
      startPageState == 1)
    autoGeometry = false;
  if (InResizeHandling || !startPage) return;
  InResizeHandling = true;
  if (PageCount() > 0) ui_->mdiArea->show();
  on_CheckToolbarEnable();
  InResizeHandling = false;
}

void KVLMainWindow::onSubWndSetCapture(bool fCapture) {
  // While one page captures, nothing may take its device or switch it away.
  const QObject* capturing = sender();
  for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList())
    sub->setEnabled(!fCapture || sub->widget() == capturing);
  const QList<QTabBar*> bars = findChildren<QTabBar*>();
  if (!bars.isEmpty()) bars.last()->setEnabled(!fCapture);
  if (newPageWidget) newPageWidget->setEnabled(!fCapture);
}

void KVLMainWindow::onSubWndAteModeChanged(bool) { UpdateTabCloseButtons(); }

void KVLMainWindow::UpdateTabCloseButtons() {
  bool ate = false;
  for (int i = 0; i < PageCount() && !ate; ++i) ate = PageAt(i) && PageAt(i)->IsAteMode();
  if (ui_->mdiArea->tabsClosable() == !ate) return;
  ui_->mdiArea->setTabsClosable(!ate);
  WriteSystemLog(
      3, ate ? "Tab close buttons disabled (ATE mode)" : "Tab close buttons restored (ATE mode ended)",
      __LINE__);
}
