// The LA page's side of the stacked oscilloscope: the stacking settings
// dialog and the warning boxes the capture controller asks for.
#include <QMessageBox>

#include "device/capture/DsoStackDialogRun.h"
#include "la/page/LaDsoDialogHooks.h"
#include "la/page/LaSubWindow.h"
#include "core/logging/cSystemLog.h"
#include "pages/PageHost.h"

bool LaSubWindow::RunDsoStackDialog(DsoStackDialogRun& run) {
  const LaDsoDialogHooks& hooks = DsoDialogHooks();
  if (!hooks.runStackDialog) return false;
  hooks.runStackDialog(run, this);
  return true;
}

void LaSubWindow::ShowDsoWarning(const QString& title, const QString& text) {
  PageHost* host = Host();
  if (host && host->IsRemoteCommandRunning()) {
    WriteSystemLog(2, (title + ": " + text).toUtf8(), __LINE__);
    return;
  }
  QMessageBox::warning(this, title, text);
}
