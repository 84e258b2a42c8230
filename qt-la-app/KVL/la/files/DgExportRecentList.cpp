#include "la/files/DgExportRecentList.h"

#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"

#include <QDir>

namespace {
constexpr int kMax = 20;
const char kKey[] = "ExportPGV";

bool OpenList(cEnvFile& file) {
  const QString folder = GetDocumentFolder();
  if (folder.isEmpty()) return false;
  return file.Open(QDir(folder).filePath("RecentFile.zqr")) == 0;
}
}  // namespace

QStringList DgExportRecentList::Read() {
  cEnvFile file;
  QStringList list;
  if (!OpenList(file)) return list;
  int count = 0;
  file.ReadInt(QString("%1_Count").arg(kKey), count, 0);
  for (int i = 0; i < qBound(0, count, kMax); ++i) {
    QString name;
    file.ReadString(QString("%1_%2").arg(kKey).arg(i), name, QString());
    if (!name.isEmpty()) list << name;
  }
  return list;
}

void DgExportRecentList::Add(const QString& name) {
  QStringList list = Read();
  list.removeAll(name);
  list.prepend(name);
  while (list.size() > kMax) list.removeLast();
  cEnvFile file;
  if (!OpenList(file)) return;
  file.WriteInt(QString("%1_Count").arg(kKey), list.size());
  for (int i = 0; i < list.size(); ++i) file.WriteString(QString("%1_%2").arg(kKey).arg(i), list[i]);
}
