#pragma once

#include <QString>
#include <QStringList>

class QMdiSubWindow;
class VirtualSubWindow;

// What a page asks of the window that holds it. The main window implements
// it; a page finds it among its ancestors, so pages need not know the
// application layer above them.
class PageHost {
 public:
  virtual ~PageHost() = default;

  virtual bool IsCurrentPageBusy() = 0;
  virtual bool IsClosing() const = 0;
  // Saves a modified page before it closes; false keeps the page open.
  virtual bool SavePageBeforeClose(QMdiSubWindow* sub) = 0;
  virtual void NotifySubWinClose() = 0;
  virtual void ReleaseUnusedDevice(VirtualSubWindow* page, int slotNumber) = 0;
  virtual void UpdateAvailableMemory() = 0;
  // Progress of the running file job, 0 to 10000.
  virtual int FileJobProgress() const = 0;
  // Called by a page's store or load on the job's worker thread.
  virtual void SetFileJobProgress(int progress) = 0;
  // The pages' own open-file menus: the recent files, and opening one (an
  // empty path asks the user for a file).
  virtual QStringList RecentFileList() { return QStringList(); }
  virtual void OpenFileFromPage(const QString& path) { (void)path; }
  // A protocol-analyzer page's repetition or logger step: saves the page
  // as an auto-save file and counts it in the page's AutoSaveCounter.
  virtual void AutoSavePage(QMdiSubWindow* sub, bool paLogger) {
    (void)sub;
    (void)paLogger;
  }
  // A page's capture has ended: the window's run state follows.
  virtual void PageCaptureStopped(VirtualSubWindow* page) { (void)page; }
  // A page's language menu: "en", "zh_TW" or "zh_CN".
  virtual void ChangeLanguageFromPage(const QString& code) { (void)code; }
  // A remote command runs: no box may wait for a person, failures go to
  // the log and the client gets them as its answer.
  virtual bool IsRemoteCommandRunning() const { return false; }
};
