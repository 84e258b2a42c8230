#pragma once

#include <QMainWindow>
#include <QPointer>
#include <atomic>
#include <memory>

#include "RemoteServerStart.h"

class QMdiArea;
class QMdiSubWindow;
class QThreadPool;
class PAInitDlg;
class cDeviceManager;
namespace Ui {
class KVLMainWindow;
}

// The one main window of QRX: a multiple-document window whose page area
// holds the logic-analyzer and protocol-analyzer pages. This class holds the
// window's skeleton and its life: construction, the start-up splash with its
// worker, the first showing, and the close sequence that every way of
// quitting (window close, File > Exit) goes through.
class KVLMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // start: how to start the remote-control server, or null for a hidden
  // helper window that hosts pages without a server.
  explicit KVLMainWindow(const RemoteServerStart* start, QWidget* parent = nullptr);
  ~KVLMainWindow() override;

  // Runs the start-up splash and its worker; returns once the window is shown
  // and the splash has closed.
  void Start();

  void UpdateWindowTitle();

  // Opens a page file at start as a page of the page area; null when no
  // page results. attempt counts the files tried so far.
  QMdiSubWindow* OpenStartupPage(const QString& path, int attempt);

  static constexpr int MaxPages = 32;

  cDeviceManager* deviceManager() const { return deviceManager_.get(); }
  QThreadPool* threadPool() const { return threadPool_; }
  QMdiArea* mdiArea() const;
  PAInitDlg* splash() const { return splash_.get(); }
  const RemoteServerStart& remoteServerStart() const { return remoteStart_; }

  // Written only by the GUI thread, polled by the start-up worker.
  std::atomic<bool> WindowShown{false};
  QString StartupFile;
  bool RestorePending = false;
  int NextLastPageIndex = 0;
  bool Closing = false;
  bool StartupBuilding = false;
  int OpenedPageCount = 0;
  int pageFileVersion = 12;
  bool autoGeometry = true;
  int startPageState = 2;
  // How long the start-up worker waits before it reports; tests shorten it.
  int StartupDelayMs = 3000;

 signals:
  void exited();
  void sig_SubWinClose();

 public slots:
  void OnStartupBuild();
  void OnShowStartupText(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // First normal showing: the form's size, kept within the screen, centred.
  void placeOnScreen();
  // Reopens the pages listed in LastEnvironment.zqr with its crash guard;
  // returns the result of the last load attempt.
  QMdiSubWindow* RestoreLastPages();

  std::unique_ptr<Ui::KVLMainWindow> ui_;
  std::unique_ptr<PAInitDlg> splash_;
  std::unique_ptr<cDeviceManager> deviceManager_;
  QThreadPool* threadPool_ = nullptr;
  RemoteServerStart remoteStart_;
  bool hasRemoteStart_ = false;
};
