// Page management of the main window: creating, showing, activating and
// closing pages, and the page host services pages call back into.
#include <QCoreApplication>
#include <QMdiArea>
#include <QCursor>
#include <QMdiSubWindow>
#include <QToolTip>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QThread>
#include <QTimer>

#include "app/KVLMainWindow.h"
#include "app/cDeviceManager.h"
#include "app/cMemManager.h"
#include "core/DeviceModelCodes.h"
#include "core/PathUtil.h"
#include "core/logging/cSystemLog.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLibrary.h"
#include "device/capture/XRN_LaCapture.h"
#include "pages/PAWaitStopDlg.h"
#include "pages/PageKindRegistry.h"
#include "pages/VirtualSubWindow.h"
#include "ui_KVLMainWindow.h"
#include "widgets/FilePrompts.h"

bool LiveLaPageRequested = false;

namespace {

void ShowOkBox(QWidget* parent, const QString& title, const QString& text) {
  // Inside a remote command nobody is there to press OK: the log gets it.
  auto* window = qobject_cast<KVLMainWindow*>(parent);
  if (window && window->RemoteCommandRunning) {
    WriteSystemLog(2, (title + ": " + text.trimmed()).toUtf8(), __LINE__);
    return;
  }
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
  QPushButton* ok = box.addButton(QObject::tr("OK"), QMessageBox::AcceptRole);
  ok->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  ok->setFont(QFont("Arial", 9));
  box.setDefaultButton(ok);
  box.exec();
}

// A page deleted without its close handling gives its device slots back.
void ReleasePageSlots(QMdiSubWindow* sub) {
  auto* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  if (!page) return;
  for (int i = 0; i < VirtualSubWindow::kMaxSlots; ++i) {
    if (page->SlotNumber[i] >= VirtualSubWindow::kNoSlot) continue;
    DisconnectDeviceSlot(page->SlotNumber[i], false);
    page->SlotNumber[i] = VirtualSubWindow::kNoSlot;
  }
}

QString ShortTitle(const QString& title) { return title.size() > 32 ? title.left(32) + "..." : title; }

}  // namespace

int KVLMainWindow::PageCount() const { return ui_->mdiArea->subWindowList().size(); }

VirtualSubWindow* KVLMainWindow::PageAt(int i) const {
  const QList<QMdiSubWindow*> subs = ui_->mdiArea->subWindowList();
  if (i < 0 || i >= subs.size()) return nullptr;
  return qobject_cast<VirtualSubWindow*>(subs.at(i)->widget());
}

QMdiSubWindow* KVLMainWindow::CurrentSubWindow() {
  if (QMdiSubWindow* current = ui_->mdiArea->currentSubWindow()) return current;
  const QList<QMdiSubWindow*> subs = ui_->mdiArea->subWindowList();
  if (subs.isEmpty()) return nullptr;
  ui_->mdiArea->setActiveSubWindow(subs.first());
  return subs.first();
}

VirtualSubWindow* KVLMainWindow::ActivePage() const {
  if (QMdiSubWindow* active = ui_->mdiArea->activeSubWindow())
    return qobject_cast<VirtualSubWindow*>(active->widget());
  return PageAt(0);
}

bool KVLMainWindow::IsCurrentPageBusy() {
  QMdiSubWindow* sub = CurrentSubWindow();
  auto* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  return page ? page->IsBusy() : true;
}

QMdiSubWindow* KVLMainWindow::FindStackDsoWaitingPage() const {
  for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList()) {
    auto* page = qobject_cast<VirtualSubWindow*>(sub->widget());
    if (page && page->IsWaitingForStackDso()) return sub;
  }
  return nullptr;
}

bool KVLMainWindow::RefuseWhileWaitingForStackDso() {
  QMdiSubWindow* waiting = FindStackDsoWaitingPage();
  if (!waiting) return false;
  // A hint at the pointer, not a modal box: the user is only told to wait or
  // press Stop.
  QToolTip::showText(QCursor::pos(),
                     tr("The window is waiting for the stack DSO.\nWait until it finishes (or press Stop) before "
                        "switching tabs or opening a file."));
  WriteSystemLog(3, "Tab switch / file load refused: a window is waiting for the stack DSO", __LINE__);
  return true;
}

void KVLMainWindow::NotifySubWinClose() { emit sig_SubWinClose(); }

void KVLMainWindow::UpdateAvailableMemory() {
  if (memManager_) memManager_->UpdateAvailableMemory();
}

// The question of the window's own close, for one page: Save writes it
// (the page stays open when that fails), No closes it as it is.
bool KVLMainWindow::SavePageBeforeClose(QMdiSubWindow* sub) {
  VirtualSubWindow* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  if (!page || !page->IsModified()) return true;
  QMessageBox box(QMessageBox::Warning, "Sylvanter", tr("Save changes to...") + QString(33, ' '));
  box.setInformativeText(page->FilePath());
  box.setStandardButtons(QMessageBox::Save | QMessageBox::No | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Cancel);
  switch (AskSaveChanges(&box)) {
    case QMessageBox::Save:
      return onSave_triggered(sub);
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

bool KVLMainWindow::ConfirmPageLimit() {
  if (PageCount() < MaxPages) return true;
  ShowOkBox(this, tr("Add windows"), tr(" Maximum numbers of windows open. Please close some windows!"));
  return false;
}

QMdiSubWindow* KVLMainWindow::AddSubWindow(VirtualSubWindow* page) {
  ShowPageArea();
  QMdiSubWindow* sub = ui_->mdiArea->addSubWindow(page);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The frame's own Close takes every key of the platform's close
  // sequence, Ctrl+W among them, and two owners make the key do nothing:
  // File > Close keeps it.
  if (QMenu* frameMenu = sub->systemMenu()) {
    for (QAction* action : frameMenu->actions()) {
      QList<QKeySequence> keys = action->shortcuts();
      if (keys.removeAll(ui_->actionClose->shortcut()) > 0) action->setShortcuts(keys);
    }
  }
  return sub;
}

QMdiSubWindow* KVLMainWindow::SubWindowOf(const VirtualSubWindow* page) const {
  for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList())
    if (sub->widget() == page) return sub;
  return nullptr;
}

void KVLMainWindow::onAddLA_triggered_Default() {
  if (LiveLaPageRequested)
    onAddLA_Live_triggered();
  else
    onAddLA_triggered();
}

bool KVLMainWindow::DeferWhileCreatingPage(void (KVLMainWindow::*command)()) {
  if (!creatingPage_) return false;
  // The wait dialog of the page being made lets queued calls (remote
  // commands, timers) through; a second page made inside the first would
  // take its devices and its name. It follows once the first is done.
  QTimer::singleShot(50, this, command);
  return true;
}

void KVLMainWindow::onAddLA_triggered() {
  if (DeferWhileCreatingPage(&KVLMainWindow::onAddLA_triggered)) return;
  if (!ConfirmPageLimit()) return;
  LiveLaPageRequested = false;
  AddPage(VirtualSubWindow::KindLa, false);
}

void KVLMainWindow::onAddLA_Live_triggered() {
  if (DeferWhileCreatingPage(&KVLMainWindow::onAddLA_Live_triggered)) return;
  LiveLaPageRequested = true;
  if (!ConfirmPageLimit()) return;
  AddPage(VirtualSubWindow::KindLa, true);
}

void KVLMainWindow::onAddPA_triggered() {
  if (DeferWhileCreatingPage(&KVLMainWindow::onAddPA_triggered)) return;
  if (!ConfirmPageLimit()) return;
  AddPage(VirtualSubWindow::KindPa, false);
}

void KVLMainWindow::AddPage(int kind, bool live) {
  creatingPage_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{creatingPage_};
  const PageKindInfo* info = PageKindRegistry::Instance().Find(kind);
  if (!info) return;
  const bool la = info->family == PageKindInfo::Family::LogicAnalyzer;
  PAWaitStopDlg wait(this);
  wait.ShowPreparing(this, info->preparingCaption);
  wait.show();
  wait.SetProgress(1);

  int n = 0;
  if (la && !live) {
    StartupBuilding = true;
    QueryDeviceCount();
    n = QueryDevicesForPage(deviceManager_.get(), RealDeviceCount() > 1, true);
  } else {
    n = deviceManager_->DeviceCount;
    if (n > 1) n = QueryDevicesForPage(deviceManager_.get(), true, false);
  }
  if (n == 0) {
    StartupBuilding = false;
    wait.hide();
    return;
  }
  if (!la && !Running && !StartupBuilding) {
    if (FindStackDsoWaitingPage())
      RefuseWhileWaitingForStackDso();
    else
      SwitchActivePage(nullptr);
  }
  if (!la) wait.SetProgress(3);
  StartupBuilding = true;

  // The LA page's capture controller takes its live settings when it is made.
  XRN_LaCapture::newPageIsLive = la && live;
  VirtualSubWindow* page = info->create(this);
  XRN_LaCapture::newPageIsLive = false;
  QMdiSubWindow* sub = AddSubWindow(page);
  connect(page, &VirtualSubWindow::sig_CaptureEnable, this, &KVLMainWindow::onSubWndSetCapture);
  connect(page, &VirtualSubWindow::sig_AteModeChanged, this, &KVLMainWindow::onSubWndAteModeChanged);
  page->SlotCount = qBound(1, n, VirtualSubWindow::kMaxSlots);

  wait.SetProgress(3);
  if (ConnectPageDevices(sub, -1, kind, false)) {
    wait.SetProgress(5);
    QString title, text;
    if (!page->CheckPageSupported(&title, &text)) {
      wait.hide();
      ShowOkBox(this, title, text);
      ui_->mdiArea->removeSubWindow(sub);
      ReleasePageSlots(sub);
      delete sub;
      StartupBuilding = false;
      return;
    }
    wait.SetProgress(7);
    ShowPage(sub);
  }
  wait.SetProgress(10);
  QThread::msleep(100);
  wait.hide();

  page->InitPage();
  page->SetUntitledName(PageCount());
  sub->setWindowTitle(page->WindowTitle());
  sub->setWindowIcon(QIcon(page->IconPath()));
  ShowPageArea();
  sub->showMaximized();

  on_CheckToolbarEnable();
  UpdateTabToolTips();
  StartupBuilding = false;
  ActivatePage(sub);
}

void KVLMainWindow::ShowPage(QMdiSubWindow* sub) {
  if (!sub) return;
  ShowPageArea();
  auto* page = qobject_cast<VirtualSubWindow*>(sub->widget());
  if (page) {
    page->StartCheckTimer();
    sub->setWindowIcon(QIcon(page->IconPath()));
    sub->setWindowTitle(ShortTitle(page->WindowTitle()));
  }
  sub->showMaximized();
  sub->show();
  UpdateTabToolTips();
}

void KVLMainWindow::ActivatePage(QMdiSubWindow* sub) {
  if (Running || StartupBuilding) return;
  QMdiSubWindow* waiting = FindStackDsoWaitingPage();
  if (waiting && waiting != sub) {
    RefuseWhileWaitingForStackDso();
    if (sub && waiting != ui_->mdiArea->activeSubWindow()) ui_->mdiArea->setActiveSubWindow(waiting);
    return;
  }
  if (sub) {
    auto* page = qobject_cast<VirtualSubWindow*>(sub->widget());
    ApplyPageStyle(page && PageKindRegistry::Instance().IsLogicAnalyzer(page->PageKind));
  }
  SwitchActivePage(sub);
}

void KVLMainWindow::ForceActivatePage(QMdiSubWindow* sub) {
  if (!sub) return;
  for (QMdiSubWindow* other : ui_->mdiArea->subWindowList()) {
    if (auto* page = qobject_cast<VirtualSubWindow*>(other->widget()))
      page->SetPageActive(other == sub, true, StartupBuilding);
  }
  ui_->mdiArea->setActiveSubWindow(nullptr);
  ui_->mdiArea->setActiveSubWindow(sub);
}

void KVLMainWindow::NotifyPagesActivated(QMdiSubWindow* active) {
  if (!active) active = ui_->mdiArea->currentSubWindow();
  if (!active) return;
  for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList()) {
    if (auto* page = qobject_cast<VirtualSubWindow*>(sub->widget()))
      page->SetPageActive(sub == active, true, StartupBuilding);
  }
}

void KVLMainWindow::on_subWindowActivated(QMdiSubWindow* sub) {
  if (sub) ActivatePage(sub);
}

void KVLMainWindow::on_actionClose_triggered() {
  if (QMdiSubWindow* active = ui_->mdiArea->activeSubWindow()) active->close();
  on_CheckToolbarEnable();
}

void KVLMainWindow::on_actionClose_All_triggered() {
  disconnect(ui_->mdiArea, &QMdiArea::subWindowActivated, nullptr, nullptr);
  if (PageCount() > 0) ui_->mdiArea->closeAllSubWindows();
  // Later tab switches still activate their page.
  if (!Closing)
    connect(ui_->mdiArea, &QMdiArea::subWindowActivated, this, &KVLMainWindow::on_subWindowActivated,
            Qt::UniqueConnection);
}


void KVLMainWindow::UpdateTabToolTips() {
  QTabBar* bar = mdiTabBar;
  if (!bar) return;
  bar->setStyleSheet(
      "QToolTip { border:1px solid grey; color: black; background:rgb(255, 255, 225); opacity: 300;}");
  const QList<QMdiSubWindow*> subs = ui_->mdiArea->subWindowList();
  for (int i = 0; i < bar->count() && i < subs.size(); ++i) {
    auto* page = qobject_cast<VirtualSubWindow*>(subs.at(i)->widget());
    if (page) bar->setTabToolTip(i, page->FilePath());
  }
}


void KVLMainWindow::RefreshTabStates() {
  QTabBar* bar = ui_->mdiArea->findChild<QTabBar*>();
  const QList<QMdiSubWindow*> subs = ui_->mdiArea->subWindowList();
  QMdiSubWindow* current = ui_->mdiArea->currentSubWindow();
  for (int i = 0; i < subs.size(); ++i) {
    if (auto* page = qobject_cast<VirtualSubWindow*>(subs.at(i)->widget()))
      page->RefreshModelId(PageCount() != MaxPages);
    if (bar && i < bar->count()) bar->setTabTextColor(i, QColor(0, 0, 0, subs.at(i) == current ? 255 : 127));
  }
}

void KVLMainWindow::ApplyPageStyle(bool la) {
  const QString sheet =
      la ? ui_->lbLAModeStyleCarrier->styleSheet() : ui_->lbPAModeStyleCarrier->styleSheet();
  if (styleSheet() == sheet) return;
  setStyleSheet(sheet);
  update();
}

void KVLMainWindow::MarkPageSaved(QMdiSubWindow* sub) {
  auto* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  if (!page) return;
  page->SetModified(false);
  sub->setWindowTitle(ShortTitle(page->WindowTitle()));
  UpdateTabToolTips();
}

void KVLMainWindow::SetDeviceFamilyFromFile(int family) {
  if (family < 0) return;
  DeviceFamily = family;
  UpdateWindowTitle();
}

void KVLMainWindow::CancelPageLoad() {
  for (const auto& target : LoadTargets) {
    if (auto* page = target.second ? qobject_cast<VirtualSubWindow*>(target.second->widget()) : nullptr)
      page->CancelLoad = true;
  }
}

void KVLMainWindow::MakeLoadTargets() {
  LoadTargets.clear();
  LastLoadedPage = nullptr;
  for (int kind : PageKindRegistry::Instance().Kinds()) {
    VirtualSubWindow* page = PageKindRegistry::Instance().Create(kind, this);
    if (!page) continue;
    QMdiSubWindow* sub = AddSubWindow(page);
    connect(page, &VirtualSubWindow::sig_CaptureEnable, this, &KVLMainWindow::onSubWndSetCapture);
    connect(page, &VirtualSubWindow::sig_AteModeChanged, this, &KVLMainWindow::onSubWndAteModeChanged);
    sub->hide();
    LoadTargets.emplace_back(kind, sub);
  }
}

QMdiSubWindow* KVLMainWindow::LoadTargetOf(int kind) const {
  for (const auto& target : LoadTargets)
    if (target.first == kind) return target.second.data();
  return nullptr;
}

void KVLMainWindow::DeleteLoadTarget(QPointer<QMdiSubWindow>& target) {
  if (target) {
    ui_->mdiArea->removeSubWindow(target);
    ReleasePageSlots(target);
    delete target.data();
  }
  target = nullptr;
}
