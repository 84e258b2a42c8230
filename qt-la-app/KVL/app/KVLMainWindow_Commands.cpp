// The main window's own commands: Run and Stop, Help and About, the tray
// icon, the owner of a stacked oscilloscope, the lines under the menu and the
// one check of the working directory after the start page first shows.
#include <QDesktopServices>
#include <QIcon>
#include <QMdiArea>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QUrl>

#include "app/KVLMainWindow.h"
#include "core/EnvSettings.h"
#include "core/PathUtil.h"
#include "core/ProductLinks.h"
#include "core/ProgramConfig.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "ui_KVLMainWindow.h"
#include "widgets/WorkingDirectorySelection.h"
#include "widgets/dialogs/ZqAbout.h"

namespace {

constexpr quint64 kSuggestedFreeBytes = 53687091200ULL;  // 50 GiB

quint64 VolumeFreeBytes(const QString& folder) {
  const QStorageInfo volume(folder);
  // A size that cannot be found out counts as enough.
  if (!volume.isValid() || volume.bytesAvailable() < 0) return ~quint64(0);
  return quint64(volume.bytesAvailable());
}

}  // namespace

std::function<quint64(const QString&)> KVLMainWindow::FreeBytesOfFolder = VolumeFreeBytes;

void KVLMainWindow::on_actionRun_triggered() { Running = true; }

void KVLMainWindow::on_actionStop_triggered() { Running = false; }

void KVLMainWindow::on_actionPause_triggered() {}

void KVLMainWindow::UpdateStatusBar() {}

void KVLMainWindow::onSaveAnalog_triggered() {}

void KVLMainWindow::onHelpMenuAbout() {
  ZqAbout about(this);
  about.setWindowIcon(QIcon(":/icon/res/XRN_AP.png"));
  about.exec();
}

void KVLMainWindow::onHelpMenuZiziderovLibrary() { QDesktopServices::openUrl(ZiziderovLibraryDocumentUrl()); }

void KVLMainWindow::onHelpMenuSupport() { QDesktopServices::openUrl(SupportDocumentUrl()); }

void KVLMainWindow::onSysTrayIconMenuTrigger(QAction*) {
  if (trayIcon) {
    delete trayIcon;
    trayIcon = nullptr;
  }
  show();
}

void KVLMainWindow::onDsoStackUpdate(const QString& strSN, int iChNum) {
  QObject* reporter = sender();
  if (strSN.isEmpty()) {
    // Another page that still owns the oscilloscope keeps it.
    if (!StackDsoPage.isNull() && StackDsoPage != reporter) return;
    StackDsoPage.clear();
  } else if (iChNum > 0) {
    StackDsoPage = reporter;
  }
}

void KVLMainWindow::SetupTabBar() {
  if (mdiTabBar) mdiTabBar->removeEventFilter(this);
  mdiTabBar = nullptr;
  for (QTabBar* bar : findChildren<QTabBar*>()) {
    bar->setStyleSheet("font-family: Arial;font-style: normal;font-size: 10pt");
    mdiTabBar = bar;
  }
  if (mdiTabBar) {
    mdiTabBar->setExpanding(false);
    mdiTabBar->installEventFilter(this);
  }
}

bool KVLMainWindow::eventFilter(QObject* watched, QEvent* event) {
  return QMainWindow::eventFilter(watched, event);
}

void KVLMainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (!mdiTabBar) return;
  const int y = mdiTabBar->y();
  QPainter painter(this);
  painter.setPen(QColor(160, 160, 160));
  painter.drawLine(0, y, width(), y);
  painter.setPen(QColor(105, 105, 105));
  painter.drawLine(0, y + 1, width(), y + 1);
}

void KVLMainWindow::CheckWorkingDirectory() {
  const QString documents = GetDocumentFolder();
  if (documents.isEmpty()) return;
  bool choose = true;
  cEnvFile options;
  QString workDir;
  if (options.Open(NormalizePath(documents + "/Telvo/QRX/EnvSettings.zqr"), true) == 0)
    options.ReadString("Working Directory", workDir, QString());
  if (!workDir.isEmpty()) {
    // Only what no running instance needs goes: another QRX may share the
    // folder.
    ClearPreviousWorkTempDirectory(GetWorkingDirectory());
    const quint64 free = FreeBytesOfFolder(GetWorkingDirectory());
    const bool writable =
        IsDirectoryWritable(GetWorkingDirectory()) && IsDirectoryWritable(GetWorkTempDirectory());
    if (free >= kSuggestedFreeBytes && writable) return;

    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    if (writable) {
      box.setWindowTitle(tr("Detecting Low Disk Space"));
      box.setText(
          tr("The selected disk drive space for the working directory is lower than minimum suggested value, "
             "do you wish to change the working directory?"));
    } else {
      box.setWindowTitle(tr("Working directory not accessible"));
      box.setText(
          tr("The selected working directory is not accessible, do you wish to change the working "
             "directory?"));
    }
    auto button = [&box](const QString& text, const char* icon) {
      auto* b = box.addButton(text, QMessageBox::AcceptRole);
      b->setIcon(QIcon(icon));
      b->setFont(QFont("Arial", 9));
      b->setMinimumWidth(80);
      return b;
    };
    QPushButton* yes = button(tr("Yes"), ":/icon/res/XWT_BTN_OK.png");
    button(tr("No"), ":/icon/res/XWT_BTN_CANCEL.png");
    box.exec();
    choose = box.clickedButton() == yes;
  }
  if (choose) SelectWorkingDirectory(QString(), this, true);
}
