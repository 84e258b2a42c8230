// The main window and the world around it: the user-interface language, the
// first normal size of the window, and the system's suspend and resume.
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>

#include "app/KVLMainWindow.h"
#include "app/PowerEventMonitor.h"
#include "device/DeviceApi.h"
#include "device/DeviceDiscovery.h"
#include "pages/PAWaitStopDlg.h"
#include "pages/VirtualSubWindow.h"
#include "ui_KVLMainWindow.h"

namespace {

// Index = the Language setting and the device library's language number.
const char* const kLanguageCodes[] = {"en", "zh_TW", "zh_CN"};

int LanguageIndex(const QString& code) {
  for (int i = 0; i < int(sizeof kLanguageCodes / sizeof *kLanguageCodes); ++i)
    if (code == kLanguageCodes[i]) return i;
  return -1;
}

}  // namespace

QString KVLMainWindow::LanguageCodeOf(int language) {
  return language >= 0 && language < int(sizeof kLanguageCodes / sizeof *kLanguageCodes)
             ? kLanguageCodes[language]
             : QString();
}

void KVLMainWindow::LoadLanguage(const QString& code) {
  if (code == CurrentLanguage) return;
  QLocale::setDefault(QLocale(code));
  const int index = LanguageIndex(code);
  if (index >= 0) DeviceApi::SetLang(index);

  QString file = QString("lang/lang_%1.qm").arg(code);
  QCoreApplication::removeTranslator(&translator_);
  if (!QFileInfo::exists(file)) file = QCoreApplication::applicationDirPath() + "/" + file;
  if (translator_.load(file)) {
    QCoreApplication::installTranslator(&translator_);
    for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList())
      if (auto* page = qobject_cast<VirtualSubWindow*>(sub->widget()))
        sub->setWindowTitle(page->WindowTitle());
    on_CheckToolbarEnable();
  }
  if (index >= 0) {
    language = index;
    CurrentLanguage = code;
  }
}

void KVLMainWindow::on_actionCh2Language(QString& code) { LoadLanguage(code); }

void KVLMainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    UpdateWindowTitle();
  } else if (event->type() == QEvent::WindowStateChange) {
    const Qt::WindowStates state = windowState();
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) && isVisible() &&
        startPageState != 0 && autoGeometry) {
      if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const double centreX = area.x() + area.width() * 0.5;
        const double centreY = area.y() + area.height() * 0.5;
        const double w = area.width() * 0.7;
        const double h = area.height() * 0.8;
        setGeometry(int(centreX - w * 0.5), int(centreY - h * 0.5), int(w), int(h));
      }
    }
  }
  QMainWindow::changeEvent(event);
}

bool KVLMainWindow::Suspended = false;

void KVLMainWindow::WatchPowerEvents(const QString& busAddress) {
  delete powerEvents_;
  powerEvents_ = new PowerEventMonitor(busAddress, this);
  connect(powerEvents_, &PowerEventMonitor::Suspending, this, &KVLMainWindow::OnSystemSuspending);
  connect(powerEvents_, &PowerEventMonitor::Resumed, this, &KVLMainWindow::OnSystemResumed);
}

void KVLMainWindow::OnSystemSuspending() {
  Suspended = true;
  setEnabled(false);
  for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList()) {
    auto* page = qobject_cast<VirtualSubWindow*>(sub->widget());
    if (!page) continue;
    for (int i = 0; i < page->SlotCount && i < VirtualSubWindow::kMaxSlots; ++i)
      if (page->SlotNumber[i] != VirtualSubWindow::kNoSlot) DisconnectDeviceSlot(page->SlotNumber[i], true);
  }
}

void KVLMainWindow::OnSystemResumed() {
  bool reconnected = false;
  {
    PAWaitStopDlg wait(this);
    wait.SetTitle(tr("System resumed, reconnecting USB device") + "...");
    reconnected = RunJob(wait, PAWaitStopDlg::ModeResume, [this] { return ReconnectAfterResume(); });
  }
  if (!reconnected) {
    QMessageBox::warning(
        this, tr("System resumed"),
        tr("Unable to re-initialize USB connection after system resume, please replug the USB "
           "connection & Device power, then press ok to continue"),
        QMessageBox::Ok);
    for (QMdiSubWindow* sub : ui_->mdiArea->subWindowList())
      if (auto* page = qobject_cast<VirtualSubWindow*>(sub->widget())) page->StopCheckTimer();
  }
  Suspended = false;
  setEnabled(true);
}
