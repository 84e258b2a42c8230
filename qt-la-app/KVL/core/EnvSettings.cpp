#include "core/EnvSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include "core/EnvSettingTable.h"
#include "core/PathUtil.h"
#include "core/ProgramConfig.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"

namespace {

// Options are read from worker threads (decoders, reports) while the GUI
// thread may rebuild the cache, so the cache is guarded.
QMutex& cacheMutex() {
  static QMutex mutex;
  return mutex;
}
QList<QVariant>& cache() {
  static QList<QVariant> values;
  return values;
}

QVariant readEntry(const cEnvFile& file, int index, bool forCache) {
  const EnvSettingEntry& row = EnvSettingTable[index];
  switch (row.type) {
    case EnvSettingFontFamily: {
      QString family;
      file.ReadString(row.key, family, "Arial");
      return family;
    }
    case EnvSettingDirectory: {
      const QString fallback = DefaultWorkingDirectory();
      QString folder;
      file.ReadString(row.key, folder, fallback);
      if (!forCache) return folder;
      if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = fallback;
      return NormalizePath(folder);
    }
    default: {
      int value = 0;
      file.ReadInt(row.key, value, row.defaultValue);
      if (forCache && row.minimum != row.maximum) value = qMin(qMax(value, row.minimum), row.maximum);
      return value;
    }
  }
}

bool openSettingsFile(cEnvFile& file) {
  const QString path = EnvSettingsFilePath();
  return !path.isEmpty() && file.Open(path) == 0;
}

}  // namespace

QString EnvSettingsFilePath() { return SettingsFilePath("EnvSettings.zqr"); }

void LoadEnvSettingCache() {
  QList<QVariant> values;
  cEnvFile file;
  if (openSettingsFile(file)) {
    for (int i = 0; i < EnvSettingCount; ++i) values.append(readEntry(file, i, true));
  }
  QMutexLocker lock(&cacheMutex());
  cache() = values;
}

QVariant ReadEnvSettingsFile(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(EnvSettingCount)) return QVariant(false);
  {
    QMutexLocker lock(&cacheMutex());
    if (!cache().isEmpty()) return cache().at(index);
  }
  LoadEnvSettingCache();
  {
    QMutexLocker lock(&cacheMutex());
    if (!cache().isEmpty()) return cache().at(index);
  }
  if (GetDocumentFolder().isEmpty()) return QVariant(false);
  cEnvFile file;
  if (!openSettingsFile(file)) return QVariant();
  return readEntry(file, index, false);
}

QVariant GetEnvSetting(int index) { return ReadEnvSettingsFile(index); }

bool WriteEnvSetting(int index, int value) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(EnvSettingCount)) return false;
  {
    QMutexLocker lock(&cacheMutex());
    if (!cache().isEmpty()) cache()[index] = value;
  }
  cEnvFile file;
  if (!openSettingsFile(file)) return false;
  file.WriteInt(EnvSettingTable[index].key, value);
  return true;
}
