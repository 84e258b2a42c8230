#include "widgets/WorkingDirectorySelection.h"

#include <QCoreApplication>

#include "core/EnvSettingTable.h"
#include "core/EnvSettings.h"
#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"
#include "widgets/WorkDirSelDlg.h"

QString SelectWorkingDirectory(const QString& initialPath, QWidget* parent, bool store) {
  WorkDirSelDlg dialog(initialPath, parent);
  if (store)
    dialog.setWindowTitle(
        QCoreApplication::translate("kvlEnvSettingModel", "Initial Working Directory Setting"));
  const QString result = dialog.exec() == QDialog::Accepted ? dialog.SelectedPath() : QString();
  if (store && !result.isEmpty() && !GetDocumentFolder().isEmpty()) {
    cEnvFile file;
    const QString path = EnvSettingsFilePath();
    if (!path.isEmpty() && file.Open(path) == 0) {
      file.WriteString(EnvSettingTable[EnvWorkingDirectory].key, result);
      LoadEnvSettingCache();
    }
  }
  return result;
}

bool IsNetworkFileSystemType(const QByteArray& type) {
  const QByteArray t = type.toLower();
  return t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "smbfs" || t == "fuse" ||
         t.startsWith("fuse.");
}

QString UpperCaseDriveLetter(const QString& path) {
  if (path.size() < 2 || path.at(1) != ':' || !path.at(0).isLower()) return path;
  return path.at(0).toUpper() + path.mid(1);
}
