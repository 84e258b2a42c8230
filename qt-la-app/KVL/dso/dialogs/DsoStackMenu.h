#pragma once

#include <QObject>

#include "dso/link/DsoStackSettings.h"

class QMenu;
class QMenuBar;
class QWidget;

// The main window's way to the oscilloscope link until the LA tool bar's
// stacking buttons drive it: a menu that opens the stacking settings (kept
// here between runs, the connection in force) and the activity monitor.
class DsoStackMenu : public QObject {
  Q_OBJECT

 public:
  explicit DsoStackMenu(QWidget* window);

  QMenu* AddTo(QMenuBar* bar);
  const DsoStackSettings& Settings() const { return settings_; }

 public slots:
  void onStackSettings();
  void onActivityMonitor();

 private:
  QWidget* window_;
  DsoStackSettings settings_;
};
