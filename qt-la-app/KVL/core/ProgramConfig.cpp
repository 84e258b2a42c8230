#include "core/ProgramConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <atomic>

#include "core/PathUtil.h"
#include "core/UserNotice.h"
#include "core/cEnvFile.h"

namespace {

QString& configFolderOverride() {
  static QString folder;
  return folder;
}

QString configFile() { return ProgramConfigFolder() + "/EnvConfig.zqr"; }

// The "not reachable" warning about a configured folder shows once per run.
std::atomic<bool> DocumentFolderWarningPending{true};

void warn(const QString& title, const QString& text) { ShowUserNotice(UserNoticeKind::Warning, title, text); }

QString userDocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!folder.isEmpty() && (QFileInfo(folder).isDir() || QDir().mkpath(folder))) return folder;
  folder = QDir::homePath();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QString();
}

}  // namespace

QString ProgramConfigFolder() {
  if (!configFolderOverride().isEmpty()) return configFolderOverride();
  return QCoreApplication::applicationDirPath();
}

void SetProgramConfigFolder(const QString& folder) { configFolderOverride() = folder; }

void ResetDocumentFolderWarning() { DocumentFolderWarningPending = true; }

QString GetDocumentFolder() {
  QString result;
  if (QFileInfo::exists(configFile())) {
    cEnvFile config;
    config.Open(configFile());
    QString configured;
    if (config.ReadString("DocumentFolder", configured, QString()) == 0) {
      while (!configured.isEmpty() && (configured.endsWith('/') || configured.endsWith('\\')))
        configured.chop(1);
      if (!configured.isEmpty()) {
        result = configured;
        if (!QFileInfo(result).isDir() && !QDir().mkpath(result)) {
          if (DocumentFolderWarningPending.exchange(false))
            warn("Config File Read Failed!", "Assigned directory not reachable!!");
          result.clear();
        }
      }
    }
    DocumentFolderWarningPending = false;
  }
  if (result.isEmpty()) {
    result = userDocumentsFolder();
    if (result.isEmpty())
      warn("Directory not found",
           "Unable to access doucment folder, software environment settings might fail or not working "
           "normally");
  }
  if (result.isEmpty()) return result;
  return NormalizePath(result);
}

QString SettingsFilePath(const QString& name) {
  const QString folder = GetDocumentFolder();
  if (folder.isEmpty()) return QString();
  return NormalizePath(folder + "/Telvo/QRX/" + name);
}

QString GetSystemLogFile() {
  if (!QFileInfo::exists(configFile())) return QString();
  cEnvFile config;
  config.Open(configFile());
  QString path;
  if (config.ReadString("SystemLogFile", path, QString()) != 0 || path.isEmpty()) return QString();
  QFile probe(path);
  if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  return path;
}

int GetFanControlMode() {
  const int automatic = 15;
  if (!QFileInfo::exists(configFile())) return automatic;
  cEnvFile config;
  config.Open(configFile());
  QString value;
  if (config.ReadString("FanCtrl", value, QString()) != 0) return automatic;
  if (value.compare("AUTO", Qt::CaseInsensitive) == 0) return automatic;
  value = value.trimmed().remove('%').remove(' ').trimmed();
  bool ok = false;
  const int percent = value.toInt(&ok, 10);
  if (!ok || percent < 0 || percent > 100 || percent % 10 != 0) return automatic;
  return percent / 10;
}

bool IsDirectoryWritable(const QString& folderText) {
  QFile probe(folderText + "Test.zqr");
  return probe.open(QIODevice::WriteOnly | QIODevice::Truncate);
}
