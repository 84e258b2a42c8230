#pragma once

#include <QStringList>

// The recent export file names ("ExportPGV") in RecentFile.zqr of the
// document folder, newest first, at most 20.
class DgExportRecentList {
 public:
  static QStringList Read();
  // Puts the name first, dropping an older copy of it.
  static void Add(const QString& name);
};
