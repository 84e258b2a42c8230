#include "dso/dialogs/DsoStackMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "dso/dialogs/DsoActivityDlg.h"
#include "dso/dialogs/DsoDialogResources.h"
#include "dso/dialogs/cLaSetDsoStackDlg.h"
#include "dso/dialogs/cStackConnectReportDlg.h"
#include "dso/link/DsoConnectReportViewer.h"

DsoStackMenu::DsoStackMenu(QWidget* window) : QObject(window), window_(window) {}

QMenu* DsoStackMenu::AddTo(QMenuBar* bar) {
  InitDsoDialogResources();
  SetDsoConnectReportViewer(&cStackConnectReportDlg::Show);
  QMenu* menu = bar->addMenu("&Oscilloscope");
  menu->setObjectName("menuDso");
  QAction* settings = menu->addAction(QIcon(":/icon/res/OtherDSO.png"), "Stack External DSO Settings...");
  settings->setObjectName("actionStackDsoSettings");
  QAction* activity = menu->addAction("DSO Activity Monitor...");
  activity->setObjectName("actionDsoActivity");
  connect(settings, &QAction::triggered, this, &DsoStackMenu::onStackSettings);
  connect(activity, &QAction::triggered, this, &DsoStackMenu::onActivityMonitor);
  return menu;
}

void DsoStackMenu::onStackSettings() {
  // A route switch closes the dialog; it opens again on the new route.
  for (;;) {
    cLaSetDsoStackDlg dialog(settings_, window_);
    dialog.LoadDsoStackSettings();
    const int result = dialog.exec();
    if (dialog.RouteSwitched()) {
      settings_ = DsoStackSettings();
      continue;
    }
    if (result == QDialog::Accepted) settings_ = dialog.Settings();
    return;
  }
}

void DsoStackMenu::onActivityMonitor() { DsoStackV2::DsoActivityDlg::ShowFor(window_); }
