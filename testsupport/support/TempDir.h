#pragma once

#include <QString>
#include <QTemporaryDir>

// A private folder for one test, removed when the test ends.
class TempDir {
 public:
  TempDir() { dir_.setAutoRemove(true); }
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};
