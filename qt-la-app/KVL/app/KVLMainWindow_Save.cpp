// Saving pages: Save (with the file dialog and overwrite question), Save
// As in the page's export formats, Save All with the close questions, the
// automatic save after a capture, and the page kept for the next start.
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>

#include <memory>

#include "app/KVLMainWindow.h"
#include "app/PageFileJobs.h"
#include "app/cMemManager.h"
#include "core/FileSaveErrorText.h"
#include "core/LastEnvironmentFile.h"
#include "core/PathUtil.h"
#include "core/ProgramConfig.h"
#include "core/WorkDirectories.h"
#include "core/logging/cSystemLog.h"
#include "la/files/SaveAsSettingDlg.h"
#include "pages/PAWaitStopDlg.h"
#include "pages/PageKindRegistry.h"
#include "pages/SAVE_AS_OPTION.h"
#include "pages/VirtualSubWindow.h"
#include "ui_KVLMainWindow.h"
#include "widgets/FilePrompts.h"
#include "widgets/HintMsgWidget.h"
#include "widgets/zQMessageBox.h"

namespace {

VirtualSubWindow* PageOf(QMdiSubWindow* sub) {
  return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
}

// Clears the page's saving flag on every way out of a save command.
class SavingFlag {
 public:
  explicit SavingFlag(VirtualSubWindow* page) : page_(page) { page_->Saving = true; }
  ~SavingFlag() { page_->Saving = false; }
  SavingFlag(const SavingFlag&) = delete;
  SavingFlag& operator=(const SavingFlag&) = delete;

 private:
  VirtualSubWindow* page_;
};

}  // namespace

void KVLMainWindow::onSave_triggered() {
  if (QMdiSubWindow* sub = CurrentSubWindow()) onSave_triggered(sub);
}

bool KVLMainWindow::onSave_triggered(QMdiSubWindow* sub) {
  VirtualSubWindow* page = PageOf(sub);
  if (!page) return true;
  SavingFlag saving(page);
  page->SetPageActive(true, true, false);

  QString path;
  bool chosen = false;
  if (page->Untitled) {
    QString suggestion = page->FilePath();
    QStringList recent;
    if (ReadRecentFiles(recent) && !recent.isEmpty())
      suggestion = DirectoryOfPath(recent.first()) + suggestion;
    path = QFileDialog::getSaveFileName(this, tr("Save file"), suggestion, tr("Sylvanter files (*.KWF)"));
    if (path.isEmpty()) return false;
    chosen = true;
  } else {
    path = page->FilePath();
  }
  if (!page->IsModified()) return true;

  if (QFileInfo(path).isFile() && !RemoteCommandRunning && !chosen) {
    zQMessageBox box(this);
    box.SetIcon(QMessageBox::Warning);
    box.setWindowTitle("Sylvanter");
    box.SetExtraText(tr(
        "The selected file already exists.\nSaving will replace its contents.\n\nDo you want to continue?"));
    box.AddButton(tr("Yes"), QMessageBox::YesRole);
    box.AddButton(tr("No"), QMessageBox::NoRole);
    if (box.exec() != QMessageBox::YesRole) {
      auto* hint = new HintMsgWidget(this);
      hint->SetColors(Qt::black, Qt::lightGray);
      hint->SetTexts(tr("Save was canceled; nothing was written to disk."), QString(), QString(), QString());
      hint->move(geometry().center());
      hint->show();
      return false;
    }
  }
  if (StartupBuilding) {
    QMessageBox::warning(this, "Sylvanter",
                         tr("Another file operation is in progress. The file was not saved:") + "\n" +
                             QDir::toNativeSeparators(path) + "\n\n" + tr("Please try again later."),
                         QMessageBox::Ok);
    return false;
  }
  if (RunSaveJob(page, path, sub, QString())) {
    AddRecentFile(path);
    return true;
  }
  QMessageBox::warning(
      this, "Sylvanter",
      tr("Failed to save the file:") + "\n" + QDir::toNativeSeparators(path) + "\n\n" +
          tr("Please check that the file is not read-only or opened by another program, and that "
             "the folder is writable."),
      QMessageBox::Ok);
  return false;
}

bool KVLMainWindow::RunSaveJob(VirtualSubWindow* page, const QString& path, QMdiSubWindow* sub,
                               const QString& suffix) {
  if (StartupBuilding || !page) return false;
  StartupBuilding = true;
  page->BreakBackgroundThread();
  page->CancelLoad = false;
  FileJobOk = false;
  {
    PAWaitStopDlg wait(this);
    wait.SetTitleSuffix(suffix);
    RunJob(wait, PAWaitStopDlg::ModeSave, [this, page, path] {
      FileProgress = 0;
      emit sig_OnFileProcStart(false, path);
      FileJobOk = PageFileJobs::SavePageFile(page, path, nullptr);
      if (FileJobOk) page->SetFilePath(path, page->PageNumber);
      emit sig_ForceStop();
      return FileJobOk.load();
    });
  }
  if (FileJobOk) MarkPageSaved(sub);
  UpdateAvailableMemory();
  StartupBuilding = false;
  return FileJobOk;
}

void KVLMainWindow::onSaveAs_triggered() {
  QMdiSubWindow* sub = CurrentSubWindow();
  VirtualSubWindow* page = PageOf(sub);
  if (!page) return;
  QString suggestion = page->FilePath();
  if (page->Untitled) {
    QStringList recent;
    if (ReadRecentFiles(recent) && !recent.isEmpty())
      suggestion = DirectoryOfPath(recent.first()) + suggestion;
    else
      suggestion = NormalizePath(GetDocumentFolder() + "/" + suggestion);
  }
  const bool la = PageKindRegistry::Instance().IsLogicAnalyzer(page->PageKind);
  const int count = la ? 0 : page->SaveRangeRecordCount();
  std::unique_ptr<SaveAsSettingDlg> dialog;
  if (la) {
    bool cursors[26];
    page->ShownCursors(cursors);
    dialog = std::make_unique<SaveAsSettingDlg>(cursors, suggestion, this, page);
  } else {
    dialog = std::make_unique<SaveAsSettingDlg>(count, suggestion, this);
  }
  if (dialog->exec() != QDialog::Accepted) return;
  SAVE_AS_OPTION option;
  option.path = dialog->ResultPath();
  option.type = dialog->FileType();
  option.rangeStart = dialog->RangeStart();
  option.rangeEnd = dialog->RangeEnd();
  option.flags = dialog->OptionFlags();
  if (!la && count <= 0) option.rangeStart = option.rangeEnd = -1;
  SaveAsWithOption(page, option, count);
}

void KVLMainWindow::SaveAsWithOption(VirtualSubWindow* page, const SAVE_AS_OPTION& option, int recordCount) {
  QMdiSubWindow* sub = SubWindowOf(page);
  if (!page) return;
  SavingFlag saving(page);
  SavePage(page, sub, option);
  on_CheckToolbarEnable();
  // Only a file that was written becomes the page's file and a recent
  // file; a failed Save As leaves the page standing for its old file.
  if (option.type == SAVE_AS_OPTION::PageFile && FileJobOk) {
    const QString path = NormalizePath(option.path);
    AddRecentFile(path);
    const bool whole = PageKindRegistry::Instance().IsLogicAnalyzer(page->PageKind) ||
                       (option.rangeStart == 1 && option.rangeEnd == recordCount) ||
                       (option.flags & SAVE_AS_OPTION::kSettingsOnly);
    if (whole) page->SetFilePath(path, page->PageNumber);
  }
  if (sub) {
    sub->setWindowIcon(QIcon(page->IconPath()));
    sub->setWindowTitle(ElideText(page->WindowTitle(), 32));
  }
  UpdateTabToolTips();
  on_CheckToolbarEnable();
}

void KVLMainWindow::SavePage(VirtualSubWindow* page, QMdiSubWindow* sub, const SAVE_AS_OPTION& option) {
  FileJobOk = false;
  if (StartupBuilding || !page) return;
  StartupBuilding = true;
  page->BreakBackgroundThread();
  page->CancelLoad = false;
  FileSaveError = 0;
  {
    PAWaitStopDlg wait(this);
    RunJob(wait, PAWaitStopDlg::ModeSaveAs, [this, page, option] {
      FileProgress = 0;
      emit sig_OnFileProcStart(false, option.path);
      bool ok = false;
      const int s = option.rangeStart, e = option.rangeEnd, f = option.flags;
      switch (option.type) {
        case SAVE_AS_OPTION::PageFile:
          ok = (f & SAVE_AS_OPTION::kSettingsOnly) ? PageFileJobs::SavePageSettingsFile(page, option.path)
                                                   : PageFileJobs::SavePageFileRange(page, option.path, s, e);
          break;
        case SAVE_AS_OPTION::TransText:
          ok = page->SaveTransText(option.path, s, e, f);
          break;
        case SAVE_AS_OPTION::SampleText:
          ok = page->SaveSampleText(option.path, s, e, f);
          break;
        case SAVE_AS_OPTION::MatlabFile:
          ok = page->SaveMatlabFile(option.path, s, e, f);
          break;
        case SAVE_AS_OPTION::BinFile:
          ok = page->SaveBinFile(option.path, s, e, f);
          break;
        case SAVE_AS_OPTION::ReportFile:
          // The page file is the save's result; the report beside it
          // tells its own trouble through the save error box.
          ok = PageFileJobs::SavePageFileRange(page, option.path, s, e);
          if (ok) {
            int status = 0;
            page->SaveReport(option, &status);
            FileSaveError = status;
          }
          break;
        case SAVE_AS_OPTION::VcdFile:
          ok = page->SaveVCDFile(option.path, s, e, f);
          break;
        case SAVE_AS_OPTION::TrBin16:
        case SAVE_AS_OPTION::TrBin32:
        case SAVE_AS_OPTION::TrBin64:
        case SAVE_AS_OPTION::TrBin128:
          ok = page->SaveTrBinFile(option.path, s, e, 16 << (option.type - SAVE_AS_OPTION::TrBin16), f);
          break;
      }
      FileJobOk = ok;
      emit sig_ForceStop();
      return ok;
    });
  }
  if (FileJobOk && (option.type == SAVE_AS_OPTION::PageFile || option.type == SAVE_AS_OPTION::ReportFile))
    MarkPageSaved(sub);
  if (!FileJobOk && option.type != SAVE_AS_OPTION::PageFile && option.type != SAVE_AS_OPTION::ReportFile) {
    const QString reason = page->LastFileError();
    const QString text = tr("%1 was not written.").arg(QDir::toNativeSeparators(option.path)) +
                         (reason.isEmpty() ? QString() : "\n" + reason);
    // A remote client gets the failure as its answer; no box may wait for
    // a person inside its command.
    if (RemoteCommandRunning)
      WriteSystemLog(2, ("File Save Error! " + text).toUtf8(), __LINE__);
    else
      QMessageBox::warning(this, tr("File Save Error!"), text);
  }
  if (FileSaveError != 0 && RemoteCommandRunning) {
    WriteSystemLog(2, ("File Save Error! " + FileSaveErrorText(FileSaveError)).toUtf8(), __LINE__);
  } else if (FileSaveError != 0) {
    QMessageBox box(QMessageBox::Warning, tr("File Save Error!"), FileSaveErrorText(FileSaveError),
                    QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    yes->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
    yes->setFont(QFont("Arial", 9));
    box.exec();
  }
  page->ReapplyFilterSettings();
  UpdateAvailableMemory();
  StartupBuilding = false;
}

bool KVLMainWindow::onSaveAll_triggered() { return onSaveAll_triggered(false); }

bool KVLMainWindow::onSaveAll_triggered(bool close) {
  if (StartupBuilding) return false;
  QMdiSubWindow* remembered = ui_->mdiArea->activeSubWindow();
  const QList<QMdiSubWindow*> subs = ui_->mdiArea->subWindowList();
  if (!close) {
    for (QMdiSubWindow* sub : subs) onSave_triggered(sub);
  } else {
    QMessageBox box(QMessageBox::Warning, "Sylvanter", tr("Save changes to...") + QString(33, ' '));
    SaveAllAnswer = 0;
    int modified = 0;
    for (QMdiSubWindow* sub : subs)
      if (PageOf(sub) && PageOf(sub)->IsModified()) ++modified;
    QList<VirtualSubWindow*> discard;
    for (QMdiSubWindow* sub : subs) {
      VirtualSubWindow* page = PageOf(sub);
      if (!page) continue;
      if (SaveAllAnswer == 4 || !page->IsModified()) {
        discard.append(page);
        continue;
      }
      if (!(modified > 1 && SaveAllAnswer == 2)) {
        box.setInformativeText(page->FilePath());
        box.setStandardButtons(modified == 1 ? QMessageBox::Save | QMessageBox::No | QMessageBox::Cancel
                                             : QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::No |
                                                   QMessageBox::NoToAll | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        const int answer = AskSaveChanges(&box);
        if (answer == QMessageBox::Cancel) {
          NotifyPagesActivated(remembered);
          return false;
        }
        if (answer == QMessageBox::Save) {
          SaveAllAnswer = 1;
        } else if (answer == QMessageBox::SaveAll) {
          SaveAllAnswer = 2;
        } else if (answer == QMessageBox::No || answer == QMessageBox::NoToAll) {
          SaveAllAnswer = answer == QMessageBox::No ? 3 : 4;
          discard.append(page);
          continue;
        } else if (SaveAllAnswer > 2) {
          continue;
        }
      }
      if (!onSave_triggered(sub)) {
        NotifyPagesActivated(remembered);
        return false;
      }
    }
    for (VirtualSubWindow* page : discard) page->SetModified(false);
  }
  if (VirtualSubWindow* page = PageOf(remembered)) page->SetPageActive(true, true, false);
  on_CheckToolbarEnable();
  return true;
}

void KVLMainWindow::onAutoSave_triggered() {
  const bool busy = StartupBuilding;
  StartupBuilding = false;
  if (QMdiSubWindow* sub = CurrentSubWindow()) onAutoSave_triggered(sub);
  StartupBuilding = busy;
}

void KVLMainWindow::onAutoSave_triggered(QMdiSubWindow* sub, bool paLogger) {
  if (!sub || !paLogger) return;
  const bool busy = StartupBuilding;
  StartupBuilding = false;
  onAutoSave_triggered(sub);
  StartupBuilding = busy;
}

void KVLMainWindow::AutoSavePage(QMdiSubWindow* sub, bool paLogger) {
  if (paLogger)
    onAutoSave_triggered(sub, true);
  else if (sub)
    onAutoSave_triggered(sub);
}

void KVLMainWindow::PageCaptureStopped(VirtualSubWindow*) { on_actionStop_triggered(); }

bool KVLMainWindow::onAutoSave_triggered(QMdiSubWindow* sub) {
  VirtualSubWindow* page = PageOf(sub);
  if (!page) return true;
  QString name = GetWorkingDirectory() + "KW.KWF";
  name = name.left(name.indexOf(".KWF"));
  const int n = page->AutoSaveCounter++;
  name += QDateTime::currentDateTime().toString("_yyyyMMdd_hhmmss") + QStringLiteral("_%1.KWF").arg(n);
  if (QFileInfo::exists(name)) name += "_1";
  if (page->IsModified()) RunSaveJob(page, name, sub, "- Auto Save");
  on_CheckToolbarEnable();
  return true;
}

bool KVLMainWindow::SaveLastEnvironment() {
  QTabBar* bar = ui_->mdiArea->findChild<QTabBar*>();
  const int current =
      bar ? bar->currentIndex() : ui_->mdiArea->subWindowList().indexOf(ui_->mdiArea->currentSubWindow());
  return LastEnvironmentFile::SaveLastPages(OpenedPageCount, current, [this](int i, const QString& path) {
    VirtualSubWindow* page = PageAt(i);
    if (!page) return false;
    // Written in place, without the wait dialog: the window is closing and
    // no other job can run.
    return PageFileJobs::SavePageSettingsFile(page, path);
  });
}
