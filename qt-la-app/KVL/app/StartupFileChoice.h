#pragma once

#include <QString>
#include <QStringList>

// Which file the main window opens at start: the first command-line file,
// else (when option 4 asks to reopen the last run's pages) the first page
// listed in LastEnvironment.zqr of the working directory, if it still exists.
struct StartupFileChoice {
  QString file;
  bool restorePending = false;

  static StartupFileChoice Decide(const QStringList& positionalArguments);
};
