#pragma once

#include <QByteArray>
#include <QString>

#include "TempDir.h"

// A private program setting for one test: a temporary folder with an
// EnvConfig.zqr that points the document folder at "docs" inside it. The
// test points the program's configuration folder at path().
class ProgramFolder {
 public:
  ProgramFolder();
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
};
