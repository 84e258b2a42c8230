#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The LAW files of gen_law_fixtures.py, written once per test program into
// a temporary folder.
class LawFixtures {
 public:
  static const LawFixtures& Get() {
    static LawFixtures fixtures;
    return fixtures;
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Folder() const { return dir_.path(); }
  bool Ok() const { return ok_; }

  static QString Script() {
    return qEnvironmentVariable("QRX_SOURCE_DIR") +
           "/qt-la-app/KVL/la/files/tests/scripts/gen_law_fixtures.py";
  }

 private:
  LawFixtures() {
    QProcess p;
    p.start("python3", {Script(), dir_.path()});
    ok_ = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QTemporaryDir dir_;
  bool ok_ = false;
};
