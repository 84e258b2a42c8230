#include "app/InstallDsoDialogHooks.h"

#include <QDialog>

#include "dso/dialogs/DsoActivityDlg.h"
#include "dso/dialogs/cLaSetDsoStackDlg.h"
#include "la/page/LaDsoDialogHooks.h"

void InstallDsoDialogHooks() {
  DsoDialogHooks().runStackDialog = [](DsoStackDialogRun& run, QWidget* parent) {
    cLaSetDsoStackDlg dialog(run.settings, parent);
    dialog.LoadDsoStackSettings();
    run.accepted = dialog.exec() == QDialog::Accepted;
    run.settings = dialog.Settings();
    run.routeSwitched = dialog.RouteSwitched();
    run.reconnect = dialog.OverridesChanged();
    run.modelNumber = dialog.ModelNumber();
  };
  DsoDialogHooks().showActivityMonitor = [](QWidget* anchor) {
    if (QWidget* monitor = DsoStackV2::DsoActivityDlg::ShowFor(anchor)) monitor->activateWindow();
  };
}
