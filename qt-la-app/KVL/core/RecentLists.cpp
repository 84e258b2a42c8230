#include "core/RecentLists.h"

#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"

namespace {

bool OpenRecentFile(cEnvFile& file) {
  const QString path = SettingsFilePath(QStringLiteral("RecentFile.zqr"));
  if (path.isEmpty()) return false;
  return file.Open(path) == 0;
}

}  // namespace

bool ReadRecentProtocolList(const QString& category, QStringList& list) {
  cEnvFile file;
  if (!OpenRecentFile(file)) return false;
  int count = 0;
  file.ReadInt(category + QStringLiteral("Count"), count, 0);
  list.clear();
  // A damaged count reads no further than a list can have been written.
  count = qBound(0, count, kMaxRecentListEntries);
  for (int i = 1; i <= count; ++i) {
    QString entry;
    file.ReadString(category + QStringLiteral("#%1").arg(i), entry, QString());
    if (!entry.isEmpty()) list << entry;
  }
  return !list.isEmpty();
}

bool WriteRecentList(const QString& category, const QStringList& list) {
  const QStringList kept = list.mid(0, kMaxRecentListEntries);
  cEnvFile file;
  if (!OpenRecentFile(file)) return false;
  file.WriteInt(category + QStringLiteral("Count"), kept.size());
  for (int i = 0; i < kept.size(); ++i)
    file.WriteString(category + QStringLiteral("#%1").arg(i + 1), kept[i]);
  return true;
}

int ReadPickerMode(const QString& key, int defaultValue) {
  cEnvFile file;
  if (!OpenRecentFile(file)) return defaultValue;
  int value = defaultValue;
  file.ReadInt(key, value, defaultValue);
  return value;
}

bool WritePickerMode(const QString& key, int value) {
  cEnvFile file;
  if (!OpenRecentFile(file)) return false;
  file.WriteInt(key, value);
  return true;
}
