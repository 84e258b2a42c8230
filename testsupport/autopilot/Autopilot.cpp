// Test autopilot for the QRX program, loaded with LD_PRELOAD into a QRX
// started by a test. It plays the person in front of the screen: every modal
// message box is noted in the file named by QRX_AUTOPILOT_REPORT and
// answered with its default button (or closed), and once the main window is
// shown it is noted and, after QRX_AUTOPILOT_CLOSE_MS (default 300 ms),
// closed through File > Exit when QRX_AUTOPILOT_EXIT is set, else through the
// window's close button. QRX_AUTOPILOT_INVOKE names main-window slots
// (comma-separated) to run once the window is shown, before the close;
// QRX_AUTOPILOT_ANSWER names the message-box button to click instead of the
// default one. Before closing, open pages are noted ("pages N: <titles>").
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

void report(const QString& line) {
  const QByteArray path = qgetenv("QRX_AUTOPILOT_REPORT");
  if (path.isEmpty()) return;
  QFile f(QString::fromLocal8Bit(path));
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(line.toUtf8() + "\n");
}

// The working-directory check after start-up asks only on a machine with
// little free disk space, or for a new user folder: its questions are
// answered No (the folder stays) and not noted, so the notes do not depend on
// the test machine.
bool answerWorkingDirectoryCheck(QWidget* modal) {
  if (qstrcmp(modal->metaObject()->className(), "WorkDirSelDlg") == 0) {
    static_cast<QDialog*>(modal)->reject();
    return true;
  }
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (!box || (box->windowTitle() != "Detecting Low Disk Space" &&
               box->windowTitle() != "Working directory not accessible"))
    return false;
  for (QAbstractButton* b : box->buttons())
    if (b->text().remove('&') == "No") b->click();
  return true;
}

void answerModal(QWidget* modal) {
  if (answerWorkingDirectoryCheck(modal)) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    report("message-box " + QString::number(box->icon()) + " " + box->windowTitle() + " | " + box->text());
    QAbstractButton* button = box->defaultButton();
    const QString wanted = qEnvironmentVariable("QRX_AUTOPILOT_ANSWER");
    for (QAbstractButton* b : box->buttons())
      if (!wanted.isEmpty() && b->text().remove('&') == wanted) button = b;
    if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
    if (button)
      button->click();
    else
      box->close();
    return;
  }
  // Other modal dialogs (the start-up splash) end by themselves.
}

void tick() {
  static bool windowNoted = false;
  static bool closeRequested = false;
  if (QWidget* modal = QApplication::activeModalWidget()) {
    answerModal(modal);
    return;
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<QMainWindow*>(top);
    if (!window || window->accessibleName() != "KVLMainWindow" || !window->isVisible()) continue;
    if (!windowNoted) {
      windowNoted = true;
      report("main-window " + window->windowTitle());
      for (const QString& slot :
           qEnvironmentVariable("QRX_AUTOPILOT_INVOKE").split(',', Qt::SkipEmptyParts)) {
        report("invoke " + slot);
        QMetaObject::invokeMethod(window, slot.toLatin1().constData(), Qt::QueuedConnection);
      }
    }
    if (!closeRequested) {
      closeRequested = true;
      const int delay = qEnvironmentVariableIsSet("QRX_AUTOPILOT_CLOSE_MS")
                            ? qEnvironmentVariableIntValue("QRX_AUTOPILOT_CLOSE_MS")
                            : 300;
      QTimer::singleShot(delay, window, [window] {
        if (auto* area = window->findChild<QMdiArea*>()) {
          QStringList titles;
          for (QMdiSubWindow* sub : area->subWindowList()) titles << sub->windowTitle();
          if (!titles.isEmpty()) report(QString("pages %1: ").arg(titles.size()) + titles.join(", "));
        }
        if (qEnvironmentVariableIsSet("QRX_AUTOPILOT_EXIT")) {
          if (auto* exit = window->findChild<QAction*>("actionExit")) {
            report("trigger File > Exit");
            exit->trigger();
            return;
          }
        }
        report("close main window");
        window->close();
      });
    }
  }
}

void start() {
  QTimer::singleShot(0, [] {
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, &tick);
    timer->start(50);
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
