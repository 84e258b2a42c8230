#pragma once

#include <QObject>

class KVLMainWindow;

// The start-up worker: runs on its own thread while the splash is up, tells
// the splash which devices were found, asks the window (queued, so in the
// GUI thread) to restore pages and show itself, and ends once the window is
// visible, which closes the splash.
class cStartupThread : public QObject {
  Q_OBJECT
 public:
  explicit cStartupThread(KVLMainWindow* window, int delayMs = 3000);

 signals:
  void started();
  void finished();
  void sig_OnStartupBuild();
  void sig_ShowStartupText(const QString& text);

 public slots:
  void process();

 private:
  KVLMainWindow* window_;
  int delayMs_;
};
