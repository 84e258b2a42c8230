#include "core/LastEnvironmentFile.h"

#include <QFileInfo>

#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"

namespace {

const char kCount[] = "ENV_PAGE_COUNT";
const char kBadFile[] = "Bad_File";

QString PageKey(int i) { return QStringLiteral("ENV_PAGE_%1").arg(i); }

bool OpenLast(cEnvFile& file) { return file.Open(LastEnvironmentFile::Path()) == 0; }

}  // namespace

QString LastEnvironmentFile::Tab0Path() { return GetWorkingDirectory() + QStringLiteral("Tab0.KWF"); }

QString LastEnvironmentFile::Path() { return GetWorkingDirectory() + QStringLiteral("LastEnvironment.zqr"); }

bool LastEnvironmentFile::SaveLastPages(int openedPageCount, int currentTabIndex,
                                        const std::function<bool(int, const QString&)>& savePage) {
  if (openedPageCount == 0) return true;
  QStringList list;
  const QString tab0 = Tab0Path();
  for (int i = 0; i < openedPageCount; ++i) {
    if (i == currentTabIndex && savePage && savePage(i, tab0)) list.append(tab0);
  }
  cEnvFile file;
  if (!OpenLast(file)) return false;
  file.WriteInt(QLatin1String(kCount), list.size());
  for (int i = 0; i < list.size(); ++i) file.WriteString(PageKey(i), list.at(i));
  return true;
}

QStringList LastEnvironmentFile::PagePaths() {
  QStringList paths;
  cEnvFile file;
  if (!OpenLast(file)) return paths;
  int count = 0;
  file.ReadInt(QLatin1String(kCount), count, 0);
  for (int i = 0; i < count && i < 1000; ++i) {
    QString path;
    file.ReadString(PageKey(i), path, QString());
    paths.append(path);
  }
  return paths;
}

QString LastEnvironmentFile::TakeNextPage(int* nextIndex) {
  if (nextIndex == nullptr) return QString();
  cEnvFile file;
  int count = 0;
  if (OpenLast(file)) file.ReadInt(QLatin1String(kCount), count, 0);
  // A listed file that has gone is skipped at once, as if it had been opened.
  while (*nextIndex >= 0 && *nextIndex < count) {
    QString path;
    file.ReadString(PageKey(*nextIndex), path, QString());
    ++*nextIndex;
    if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
  }
  return QString();
}

void LastEnvironmentFile::SetBadFile(int index) {
  cEnvFile file;
  if (OpenLast(file)) file.WriteInt(QLatin1String(kBadFile), index);
}

int LastEnvironmentFile::BadFile() {
  cEnvFile file;
  int index = -1;
  if (OpenLast(file)) file.ReadInt(QLatin1String(kBadFile), index, -1);
  return index;
}
