#pragma once

#include <QByteArray>
#include <QString>

#include "TempDir.h"

// A private program setting for one test: a temporary folder that becomes
// the current folder (where the program looks for EnvConfig.zqr), with an
// EnvConfig.zqr that points the document folder at "docs" inside it. The
// previous current folder is restored at the end.
class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.file(name); }
  // The document folder and the settings folder Telvo/QRX below it.
  QString documents() const { return dir_.file("docs"); }
  QString settings() const { return documents() + "/Telvo/QRX"; }

  // Replaces EnvConfig.zqr with the given entries ("[key]\r\nvalue;\r\n" each).
  void writeConfig(const QByteArray& entries);
  static QByteArray entry(const QByteArray& key, const QByteArray& value);

 private:
  TempDir dir_;
  QString previous_;
};
