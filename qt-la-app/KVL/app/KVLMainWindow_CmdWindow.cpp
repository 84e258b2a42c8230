// Remote commands on the program as a whole: identity, the ready state and
// the main window's size, screen and visibility.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>

#include "ZqLARunCodes.h"
#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "device/DeviceApi.h"
#include "la/page/LaSubWindow.h"
#include "remote/RemoteParameters.h"

namespace {

// A device's text item, at most max characters and never past the buffer.
QString DeviceText(int slot, int item, int max) {
  char buffer[256] = {};
  if (!DeviceApi::paGetInfo(slot, item, buffer)) return QString();
  return QString::fromLatin1(buffer, int(qstrnlen(buffer, size_t(max))));
}

// The number of the screen that holds a point; the primary screen's when
// none does.
int ScreenNumberAt(const QPoint& point) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int at = screens.indexOf(QGuiApplication::screenAt(point));
  return at >= 0 ? at : qMax(0, screens.indexOf(QGuiApplication::primaryScreen()));
}

}  // namespace

LaSubWindow* RemoteLaPage(KVLMainWindow* window) {
  return qobject_cast<LaSubWindow*>(RemoteCurrentPage(window));
}

int KVLMainWindow::CmdIdnQuery(const QStringList&, QString& strOut) {
  VirtualSubWindow* page = RemoteCurrentPage(this);
  if (!page) return 1002;
  QStringList items;
  for (int i = 0; i < qBound(0, page->SlotCount, int(VirtualSubWindow::kMaxSlots)); ++i) {
    const int slot = page->SlotNumber[i];
    QString serial = page->SlotSerial[i];
    if (slot < VirtualSubWindow::kNoSlot && serial.isEmpty())
      serial = DeviceText(slot, zqlarun::kInfoSerialText, 32);
    // A slot without hardware is a demonstration device.
    if (slot >= VirtualSubWindow::kNoSlot || serial.isEmpty()) {
      items << "Model: Demo, Serial No.: Demo;";
      continue;
    }
    // The model name field of the device's description record is 15
    // characters wide.
    items << QString("Model: %1, Serial No.: %2;")
                 .arg(DeviceText(slot, zqlarun::kInfoModelDescription, 15), serial);
  }
  strOut = items.join(' ');
  return 1;
}

int KVLMainWindow::CmdStbQuery(const QStringList&, QString& strOut) {
  bool busy = QApplication::activeModalWidget() != nullptr;
  if (VirtualSubWindow* page = RemoteCurrentPage(this)) {
    auto* la = qobject_cast<LaSubWindow*>(page);
    busy = busy || page->IsBusy() || (la && la->IsCapturing());
  }
  strOut = busy ? "0" : "1";
  return 1;
}

int KVLMainWindow::CmdWindowSizeQuery(const QStringList&, QString& strOut) {
  if (PageCount() == 0) return 1002;
  const QRect r = geometry();
  strOut = QString("%1x%2").arg(r.right() - r.left() + 1).arg(r.bottom() - r.top() + 1);
  return 1;
}

int KVLMainWindow::CmdWindowSize(const QStringList& iaPara, QString&) {
  if (PageCount() == 0) return 1002;
  if (iaPara.isEmpty()) return 1015;
  static const QRegularExpression size("(\\d+)x(\\d+)");
  int w = -1;
  int h = -1;
  for (const QString& parameter : iaPara) {
    if (parameter.compare("-MAXIMIZE", Qt::CaseInsensitive) == 0) {
      if (!isFullScreen()) showMaximized();
      return 0;
    }
    if (parameter.compare("-MINIMIZE", Qt::CaseInsensitive) == 0) {
      if (isMinimized() || isMaximized()) return 0;
      if (!isFullScreen()) showNormal();
      showMinimized();
      return 0;
    }
    const QRegularExpressionMatch match = size.match(parameter);
    if (match.hasMatch()) {
      bool okW = false;
      bool okH = false;
      const int mw = match.captured(1).toInt(&okW);
      const int mh = match.captured(2).toInt(&okH);
      // A number beyond any screen is no usable size.
      if (okW && okH && mw <= 100000 && mh <= 100000) {
        w = mw;
        h = mh;
      }
    }
  }
  if (w < 0 || h < 0) return 1015;
  setGeometry(CenteredGeometry(geometry(), w, h));
  return 0;
}

int KVLMainWindow::CmdWindowScreenQuery(const QStringList&, QString& strOut) {
  strOut = QString::number(ScreenNumberAt(geometry().center()));
  return 1;
}

int KVLMainWindow::CmdWindowScreen(const QStringList& iaPara, QString&) {
  if (iaPara.isEmpty()) return 1015;
  const int n = ParseDecimal(iaPara.first(), nullptr);
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int current = ScreenNumberAt(geometry().center());
  // Out of range (or negative) moves nothing.
  if (n == current || n < 0 || n >= screens.size()) return 0;
  if (!isFullScreen()) showNormal();
  move(screens.at(n)->geometry().topLeft());
  if (!isFullScreen()) showMaximized();
  return 0;
}

int KVLMainWindow::CmdWindowHide(const QStringList&, QString&) {
  if (!trayIcon) {
    auto* menu = new QMenu(this);
    menu->addAction(tr("Show"));
    connect(menu, &QMenu::triggered, this, &KVLMainWindow::onSysTrayIconMenuTrigger);
    trayIcon = new QSystemTrayIcon(QIcon(":/icon/res/XRN_AP.png"), this);
    trayIcon->setContextMenu(menu);
    connect(trayIcon, &QObject::destroyed, menu, &QObject::deleteLater);
  }
  // Without a tray on the desktop the icon stays invisible; the window
  // still hides and *WINDOW:SHOW brings it back.
  trayIcon->setVisible(QSystemTrayIcon::isSystemTrayAvailable());
  hide();
  return 0;
}

int KVLMainWindow::CmdWindowShow(const QStringList&, QString&) {
  if (trayIcon) {
    delete trayIcon;
    trayIcon = nullptr;
  }
  show();
  return 0;
}
