#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "core/EnvSettings.h"
#include "core/tests/ConfiguredFolder.h"

// A private document folder for the settings dialogs, with helpers that
// write and read EnvSettings.zqr behind the dialogs' backs.
class SettingsFolder : public ConfiguredFolder {
 public:
  SettingsFolder() { LoadEnvSettingCache(); }
  ~SettingsFolder() {
    QFile::remove(EnvSettingsFilePath());
    SetProgramConfigFolder(QString());
    LoadEnvSettingCache();
  }

  QString settingsFile() const { return settings() + "/EnvSettings.zqr"; }
  void store(const QByteArray& entries) const {
    QDir().mkpath(settings());
    QFile f(settingsFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(entries);
    f.close();
    LoadEnvSettingCache();
  }
  // A plain file where the folder Telvo should be: the settings file can be
  // neither opened nor created.
  void blockSettingsFolder() const {
    QDir(documents() + "/Telvo").removeRecursively();
    QDir().mkpath(documents());
    QFile f(documents() + "/Telvo");
    if (f.open(QIODevice::WriteOnly)) f.write("not a folder");
    LoadEnvSettingCache();
  }
  QByteArray stored() const {
    QFile f(settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QByteArray entry(const char* key, const QByteArray& value) {
    return QByteArray("[") + key + "]\r\n" + value + ";\r\n";
  }
};
