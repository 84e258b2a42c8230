// Opening files: the open commands, drops, the load job with its three
// candidate pages, the page-file header reader that picks the candidate,
// the page swap, and reopening the pages of the last run.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabBar>
#include <QThread>
#include <QTimer>

#include "device/DeviceApi.h"
#include "device/DeviceLibrary.h"
#include "core/DeviceModelCodes.h"
#include "widgets/HintMsgWidget.h"
#include "app/KVLMainWindow.h"
#include "core/LastEnvironmentFile.h"
#include "pa/dialogs/PAInitDlg.h"
#include "pages/VirtualSubWindow.h"
#include "pages/PAWaitStopDlg.h"
#include "core/PathUtil.h"
#include "la/import/ZqImportWizardDlg.h"
#include "core/ProgramConfig.h"
#include "app/cDeviceManager.h"
#include "app/cMemManager.h"
#include "core/logging/cSystemLog.h"
#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/zQDataStream.h"
#include "ui_KVLMainWindow.h"

namespace {

// Not cSysEnv::kMaxRecentFiles, the most the file may list: the window keeps 20.
constexpr int kRecentFileLimit = 20;

void log(const char* text, int line) { WriteSystemLog(3, text, line); }

const char* LoadErrorText(int code) {
  switch (code) {
    case 1:
      return QT_TRANSLATE_NOOP("KVLMainWindow", "Unable to open file!");
    case 2:
      return QT_TRANSLATE_NOOP("KVLMainWindow", "The file is not validated.");
    case 3:
      return QT_TRANSLATE_NOOP(
          "KVLMainWindow",
          "This device does not support the protocol which in the file.\n If you want to open "
          "this file, please re-execute the software after offline.");
    case 6:
      return QT_TRANSLATE_NOOP("KVLMainWindow", "Unable to open the file due to data corruption.");
  }
  return "";
}

// Maps protocol ids of older files to current ones; no id has moved yet.
qint32 MapLegacyProtocolId(qint32 id) { return id; }

}  // namespace

bool KVLMainWindow::RunJob(PAWaitStopDlg& dialog, int mode, std::function<bool()> job) {
  dialog.SetJob(PAWaitStopDlg::Mode(mode), std::move(job));
  dialog.SetProgressSource([this] { return FileProgress.load(); });
  const QMetaObject::Connection stop =
      connect(this, &KVLMainWindow::sig_ForceStop, &dialog, &PAWaitStopDlg::ForceStop, Qt::QueuedConnection);
  dialog.exec();
  disconnect(stop);
  return dialog.Result();
}

void KVLMainWindow::PrepareForOpen() {
  if (Running || StartupBuilding) return;
  if (FindStackDsoWaitingPage())
    RefuseWhileWaitingForStackDso();
  else
    SwitchActivePage(nullptr);
}

void KVLMainWindow::on_actionOpen_triggered() {
  QStringList recent;
  const QString folder =
      ReadRecentFiles(recent) && !recent.isEmpty() ? DirectoryOfPath(recent.first()) : GetDocumentFolder();
  const QString path = QFileDialog::getOpenFileName(this, tr("Select a file to open"), folder,
                                                    "Sylvanter files (*.KWF *LOG *.LAW)");
  if (path.isEmpty()) return;
  slot_actionOpenSelFile_triggered(path);
}

void KVLMainWindow::slot_actionOpenSelFile_triggered(const QString& file) {
  const QString path = ConvertLawForOpen(NormalizePath(file), true);
  if (path.isEmpty()) return;
  PrepareForOpen();
  LoadFile(path, PageCount(), nullptr);
  on_CheckToolbarEnable();
  if (LastLoadedPage)
    if (auto* page = qobject_cast<VirtualSubWindow*>(LastLoadedPage->widget())) page->RequestRestoreLayout();
}

void KVLMainWindow::onOpenFile(const QString& fileName) {
  if (!ConfirmPageLimit()) return;
  const QString path = ConvertLawForOpen(NormalizePath(fileName), true);
  if (path.isEmpty()) return;
  PrepareForOpen();
  LoadFile(path, PageCount(), nullptr);
  on_CheckToolbarEnable();
}

void KVLMainWindow::onImportSetting() {
  if (deviceManager_ && deviceManager_->DemoMode) {
    QMessageBox::warning(this, tr("Demo Mode"), tr("Import function is not supported in Demo mode!"));
    return;
  }
  QString path;
  {
    ZqImportWizardDlg dialog(nullptr, 0, false, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetImportedFile(path)) return;
  }
  onOpenFile(path);
}

void KVLMainWindow::onResumeLast_triggered() {
  if (!RestorePending) {
    RestorePending = true;
    NextLastPageIndex = 0;
  }
  ReopenNextLastPage();
}

void KVLMainWindow::ReopenNextLastPage() {
  const QString path = LastEnvironmentFile::TakeNextPage(&NextLastPageIndex);
  if (path.isEmpty()) {
    RestorePending = false;
    return;
  }
  onOpenFile(path);
}

void KVLMainWindow::dragEnterEvent(QDragEnterEvent* event) {
  bool busy = false;
  for (int i = 0; i < PageCount(); ++i) busy = busy || (PageAt(i) && PageAt(i)->IsBusy());
  if (event->mimeData()->hasUrls() && !QApplication::activeModalWidget() && !busy)
    event->acceptProposedAction();
  else
    event->ignore();
}

void KVLMainWindow::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  bool alreadyOpen = false;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = NormalizePath(url.toLocalFile());
    bool open = false;
    for (int i = 0; i < PageCount(); ++i)
      open = open || (PageAt(i) && PageAt(i)->FilePath().compare(path, Qt::CaseInsensitive) == 0);
    if (open) {
      alreadyOpen = true;
      continue;
    }
    onOpenFile(path);
  }
  if (alreadyOpen) {
    auto* hint = new HintMsgWidget(this);
    hint->SetColors(Qt::black, Qt::lightGray);
    hint->SetTexts(tr("Target File Already Opened!"), QString(), QString(), QString());
    hint->move(geometry().center());
    hint->show();
  }
}

QStringList KVLMainWindow::RecentFileList() {
  QStringList list;
  ReadRecentFiles(list);
  list.removeAll(QString());
  return list;
}

void KVLMainWindow::OpenFileFromPage(const QString& path) {
  // The page's menu closes first; the file opens once it has.
  QTimer::singleShot(0, this, [this, path] {
    if (path.isEmpty())
      on_actionOpen_triggered();
    else
      slot_actionOpenSelFile_triggered(path);
  });
}

void KVLMainWindow::AddRecentFile(const QString& path) {
  QStringList list;
  ReadRecentFiles(list);
  const int at = list.indexOf(path);
  if (at >= 0)
    list.removeAt(at);
  else if (list.size() >= kRecentFileLimit)
    list.removeLast();
  list.prepend(path);
  WriteRecentFiles(list);
}

void KVLMainWindow::ShowLoadError(int code) {
  // A remote client gets the failure as its answer; no box may wait for a
  // person inside its command.
  if (RemoteCommandRunning) {
    WriteSystemLog(2, QByteArray("File load error: ") + LoadErrorText(code), __LINE__);
    return;
  }
  QMessageBox box(QMessageBox::Critical, windowTitle(), tr(LoadErrorText(code)), QMessageBox::Ok, this);
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(200, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0,
                  1, grid->columnCount());
  box.exec();
}

void KVLMainWindow::LoadFile(const QString& path, int index, bool* loaded) {
  if (RefuseWhileWaitingForStackDso()) {
    if (loaded) *loaded = false;
    return;
  }
  if (path.isEmpty()) return;
  if (StartupBuilding) {
    if (RestorePending)
      QTimer::singleShot(1, Qt::VeryCoarseTimer, this, &KVLMainWindow::onResumeLast_triggered);
    return;
  }
  const QString file = ConvertLoggerForOpen(path);
  if (file.isEmpty()) {
    if (loaded) *loaded = false;
    return;
  }
  LoadCheckedFile(file, index, loaded);
}

void KVLMainWindow::LoadCheckedFile(const QString& path, int index, bool* loaded) {
  log("Loading file", __LINE__);
  VirtualSubWindow* previous = ActivePage();
  if (previous) previous->BeginFileLoad();
  StartupBuilding = true;

  MakeLoadTargets();
  QTabBar* tabBar = ui_->mdiArea->findChild<QTabBar*>();
  if (tabBar) tabBar->hide();

  {
    PAWaitStopDlg wait(this);
    wait.SetCancelHandler([this] { CancelPageLoad(); });
    RunJob(wait, PAWaitStopDlg::ModeLoad, [this, path, index] {
      log("Opening file", __LINE__);
      QMdiSubWindow* result = LoadPageFile(path, index);
      log("Finished opening file", __LINE__);
      emit sig_ForceStop();
      return result != nullptr;
    });
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);

  auto pageOf = [](QMdiSubWindow* sub) {
    return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  };
  bool formatChanged = false;
  QMdiSubWindow* winner = nullptr;
  for (auto& target : LoadTargets) {
    VirtualSubWindow* page = pageOf(target.second);
    if (!page) continue;
    if (page->EndFileLoad() && !winner) winner = target.second;
    formatChanged = formatChanged || page->SettingsFormatChanged;
    page->SettingsFormatChanged = false;
  }
  int changeCode = 0;
  if (winner) {
    for (auto& target : LoadTargets)
      if (target.second != winner) DeleteLoadTarget(target.second);
    LoadTargets.clear();
    LastLoadedPage = winner;
    ForceActivatePage(winner);
    ShowPage(winner);
    VirtualSubWindow* page = pageOf(winner);
    page->SetModified(false);
    page->EndFileLoad();
    changeCode = page->SettingsChangeCode;
    page->RequestRestoreLayout();
    if (loaded) *loaded = true;
    if (!RestorePending) AddRecentFile(NormalizePath(path));
    ui_->mdiArea->show();
  } else {
    log("Failed to open file", __LINE__);
    bool cancelled = false;
    for (const auto& target : LoadTargets)
      if (VirtualSubWindow* page = pageOf(target.second)) cancelled = cancelled || page->CancelLoad;
    for (auto& target : LoadTargets) DeleteLoadTarget(target.second);
    LoadTargets.clear();
    if (previous) previous->SetPageActive(true, true, false);
    if (loaded) *loaded = false;
    if ((LoadError != 0 && !cancelled) || LoadError == 6) {
      QApplication::restoreOverrideCursor();
      ShowLoadError(LoadError);
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (RestorePending && cancelled) RestorePending = false;
  }

  SetupTabBar();
  if (tabBar) tabBar->show();
  UpdateAvailableMemory();
  StartupBuilding = false;
  QApplication::restoreOverrideCursor();
  log("Finished loading file", __LINE__);
  if ((formatChanged || changeCode != 0) && RemoteCommandRunning) {
    WriteSystemLog(2, "Settings Format Changed: the loaded page's settings need an update", __LINE__);
  } else if (formatChanged || changeCode != 0) {
    QString text = tr("Please update the Settings before running new capture!!");
    if (!formatChanged && changeCode == 4950)
      text =
          tr("300MHz sampling mode was removed and replaced with 250MHz sampling mode, please check the "
             "Settings "
             "before running new capture!!");
    QMessageBox box(QMessageBox::Warning, tr("Settings Format Changed"), text, QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
    ok->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
    ok->setFont(QFont("Arial", 9));
    box.exec();
  }
  if (RestorePending)
    QTimer::singleShot(1, Qt::VeryCoarseTimer, this, &KVLMainWindow::onResumeLast_triggered);
}

QMdiSubWindow* KVLMainWindow::LoadPageFile(const QString& path, int index) {
  emit sig_OnFileProcStart(true, path);
  FileProgress = 0;
  QMdiSubWindow* result = nullptr;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    LoadError = 1;
  } else {
    const QString shown = path.size() > 16 ? "..." + path.mid(16) : path;
    const QString text = tr("Load file") + QString(" #%1 - %2").arg(index + 1).arg(shown);
    if (splash_ && QThread::currentThread() == thread())
      splash_->ShowStartupText(text);
    else if (splash_)
      QMetaObject::invokeMethod(splash_.get(), "ShowStartupText", Qt::QueuedConnection, Q_ARG(QString, text));
    zQDataStream stream(&file);
    QMdiSubWindow* sub = ReadPageFileHeader(stream, path, file.size());
    auto* page = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
    if (!page) {
      LoadError = 2;
    } else {
      QueryDevicesForPage(deviceManager_.get(), false, page->SlotCount > 1);
      if (ConnectPageDevices(sub, index, page->PageKind, true)) {
        if (!page->InitPage()) {
          if (page->PageKind == 3) log("File uses an unsupported protocol", __LINE__);
          stream.Close();
          file.close();
          FileProgress = 10000;
          LoadError = 3;
          return nullptr;
        }
      } else if (page->PageKind == 3) {
        log("Failed to connect to device while loading file", __LINE__);
      }
      bool bodyOk;
      if (pageFileVersion == 3 || pageFileVersion == 4) {
        QByteArray packed;
        stream >> packed;
        QByteArray body = zQDataStream::UncompressBlock(packed);
        zQDataStream bodyStream(&body, QIODevice::ReadOnly);
        bodyOk = !body.isEmpty() && page->LoadFromStream(&bodyStream, 0);
        bodyStream.Close();
      } else {
        bodyOk = page->LoadFromStream(&stream, 0);
      }
      if (bodyOk) {
        page->NeverStored = false;
        LoadError = 0;
        result = sub;
      } else if (page->CancelLoad) {
        // Stopped by the user, not damaged: no corruption notice.
        LoadError = 0;
      } else {
        if (page->PageKind == 3) log("File appears to be corrupted", __LINE__);
        LoadError = 6;
      }
    }
    stream.Close();
    file.close();
  }
  FileProgress = 10000;
  log(result ? "File loaded successfully" : "Failed to load file", __LINE__);
  return result;
}

QMdiSubWindow* KVLMainWindow::ReadPageFileHeader(zQDataStream& stream, const QString& path,
                                                 qint64 fileLength) {
  PageFileHeader header;
  PageFileHeader::ReadHooks hooks;
  hooks.mapLegacyProtocolId = MapLegacyProtocolId;
  hooks.isProtocolKnown = [](qint32 id) { return DeviceApi::CheckID(uint32_t(id)); };
  const PageFileHeader::Status status = header.Read(stream, path, fileLength, hooks);
  pageFileVersion = header.version;
  // An LA page of another device family: the page's family reader reads
  // the file by itself.
  const bool foreign =
      status == PageFileHeader::Status::Foreign && header.pageKind == PageFileHeader::kLogicAnalyzer;
  if (status != PageFileHeader::Status::Ok && !foreign) {
    WriteSystemLog(3, PageFileHeader::StatusText(status).toUtf8(), __LINE__);
    return nullptr;
  }
  QMdiSubWindow* candidate = LoadTargetOf(header.pageKind);
  auto* page = candidate ? qobject_cast<VirtualSubWindow*>(candidate->widget()) : nullptr;
  if (!page) return nullptr;
  page->SetFilePath(path, PageCount());
  page->ForeignFamily = foreign;
  if (foreign) {
    page->PageKind = header.pageKind;
    return candidate;
  }
  page->PageKind = header.pageKind;
  for (int i = 0; i < VirtualSubWindow::kMaxSlots; ++i) page->FileSerial[i] = header.serials[i];
  page->ProtocolId = quint32(header.protocolId);
  page->StoredItem5 = header.deviceItem5;
  page->DeviceItem5 = header.deviceItem5;
  page->ModelCode = header.modelCode;
  page->DemoModelCode = header.modelCode;
  page->StoredProgramVersion = quint32(header.programVersion);
  const int family = ModelFamilyOfCode(header.modelCode);
  if (family >= 0) DeviceFamily = family;
  page->SlotCount = header.slotCount;
  return candidate;
}

void KVLMainWindow::SwitchActivePage(QMdiSubWindow* sub) {
  if (StartupBuilding) return;
  auto pageOf = [](QMdiSubWindow* w) { return w ? qobject_cast<VirtualSubWindow*>(w->widget()) : nullptr; };
  bool needed = sub && pageOf(sub) && !pageOf(sub)->Active;
  const QList<QMdiSubWindow*> subs = ui_->mdiArea->subWindowList();
  for (QMdiSubWindow* other : subs)
    if (other != sub && pageOf(other) && pageOf(other)->Active) needed = true;
  if (!needed) return;

  RefreshTabStates();
  if (VirtualSubWindow* page = pageOf(sub)) {
    const int family = ModelFamilyOfCode(page->ModelCode);
    if (family != -1) DeviceFamily = family;
    page->BeginFileLoad();
  }
  StartupBuilding = true;
  {
    PAWaitStopDlg wait(this);
    RunJob(wait, PAWaitStopDlg::ModeSwap, [this, sub, subs, pageOf] {
      const bool onGui = QThread::currentThread() == thread();
      QTabBar* bar = onGui ? ui_->mdiArea->findChild<QTabBar*>() : nullptr;
      for (int i = 0; i < subs.size(); ++i) {
        if (subs.at(i) != sub && pageOf(subs.at(i))) pageOf(subs.at(i))->SetPageActive(false, true, false);
        if (bar && i < bar->count()) bar->setTabTextColor(i, QColor(0, 0, 0, subs.at(i) == sub ? 255 : 127));
      }
      if (VirtualSubWindow* page = pageOf(sub)) {
        if (page->SetPageActive(true, true, false) && page->PageKind == 1)
          ConnectPageDevices(sub, subs.indexOf(sub), 1, true);
      }
      emit sig_ForceStop();
      return true;
    });
  }
  if (VirtualSubWindow* page = pageOf(sub))
    if (page->EndFileLoad()) ShowPage(sub);
  UpdateAvailableMemory();
  StartupBuilding = false;
}
