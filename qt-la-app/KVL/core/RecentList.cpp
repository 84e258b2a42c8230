#include "core/RecentList.h"

#include "core/PathUtil.h"
#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"

namespace {

// The count comes from a file anyone can edit: a huge one must not make the
// readers build a list of millions of empty entries.
constexpr int kMaxStoredCount = 1000;

bool OpenRecentFile(cEnvFile& file) {
  const QString path = RecentListFilePath();
  return !path.isEmpty() && file.Open(path) == 0;
}

int StoredCount(const cEnvFile& file, const QString& category) {
  int count = 0;
  file.ReadInt(category + "Count", count, 0);
  return qBound(0, count, kMaxStoredCount);
}

QString EntryKey(const QString& category, int number) { return category + "#" + QString::number(number); }

bool WriteEntries(const QString& category, const QStringList& list) {
  cEnvFile file;
  if (!OpenRecentFile(file)) return false;
  file.WriteInt(category + "Count", int(list.size()));
  for (int i = 0; i < list.size(); ++i) file.WriteString(EntryKey(category, i + 1), list.at(i));
  return true;
}

}  // namespace

QString RecentListFilePath() {
  const QString folder = GetDocumentFolder();
  if (folder.isEmpty()) return QString();
  return NormalizePath(folder + "\\Telvo\\QRX\\RecentFile.zqr");
}

bool ReadRecentList(const QString& category, QStringList& list) {
  cEnvFile file;
  if (!OpenRecentFile(file)) return false;
  int stored = 0;
  file.ReadInt(category + "Count", stored, 0);
  const int count = StoredCount(file, category);
  list.clear();
  for (int i = 1; i <= count; ++i) {
    QString entry;
    file.ReadString(EntryKey(category, i), entry, QString());
    list.append(NormalizePath(entry));
  }
  return stored != 0;
}

bool ReadRecentProtocolList(const QString& category, QStringList& list) {
  cEnvFile file;
  if (!OpenRecentFile(file)) return false;
  const int count = StoredCount(file, category);
  list.clear();
  for (int i = 1; i <= count; ++i) {
    QString entry;
    file.ReadString(EntryKey(category, i), entry, QString());
    if (!entry.isEmpty()) list.append(entry);
  }
  return !list.isEmpty();
}

bool AddRecentListItem(const QString& category, const QString& item) {
  if (GetDocumentFolder().isEmpty()) return false;
  QStringList list;
  ReadRecentList(category, list);
  // Paths on Linux differ by letter case, so path categories compare them
  // exactly (as read back, normalised); protocol names ignore case.
  const bool names = category == kProtocolDecodeCategory;
  const QString match = names ? item : NormalizePath(item);
  for (int i = 0; i < list.size(); ++i) {
    if (list.at(i).compare(match, names ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0) {
      list.removeAt(i);
      break;
    }
  }
  list.prepend(item);
  while (list.size() > kMaxRecentListEntries) list.removeLast();
  return WriteEntries(category, list);
}

bool WriteRecentList(const QString& category, const QStringList& list) {
  return WriteEntries(category, list.mid(0, kMaxRecentListEntries));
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
