#include "dso/link/VisaLibraryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {

struct LibraryFile {
  const char* windowsName;
  const char* file;
};

const LibraryFile kFiles[] = {
    {"VISA64.DLL", "libVisaLayer.so"},   {"VISA32.DLL", "libVisaLayer.so"},
    {"AGVISA32.DLL", "libVisaLayer.so"}, {"tkVISA64.dll", "libVisaLayer.so"},
    {"tkVisa32.dll", "libVisaLayer.so"}, {"nivisa64.dll", "libVisaLayer.so"},
    {"ktvisa32.dll", "libVisaLayer.so"}, {"ktvisa64.dll", "libVisaLayer.so"},
    {"RsVisa32.dll", "libVisaLayer.so"}, {"RsVisa64.dll", "libVisaLayer.so"},
    {"ZqVisa64.dll", "libZqVisa64.so"},  {"ZqVisa.DLL", "libZqVisa64.so"},
};

QMutex folderLock;
QString folderOverride;

}  // namespace

bool IsBareLibraryName(const QString& libraryName) {
  const QString name = libraryName.trimmed();
  return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.contains(':') &&
         name != "." && name != "..";
}

QString VisaLibraryFile(const QString& libraryName) {
  const QString name = libraryName.trimmed();
  if (!IsBareLibraryName(name)) return QString();
  for (const LibraryFile& entry : kFiles)
    if (name.compare(entry.windowsName, Qt::CaseInsensitive) == 0) return entry.file;
  return QString();
}

QString VisaLibraryPath(const QString& libraryName) {
  const QString file = VisaLibraryFile(libraryName);
  if (file.isEmpty()) return QString();
  return QDir(VisaLibraryFolder()).absoluteFilePath(file);
}

bool VisaLibraryPresent(const QString& libraryName) {
  const QString path = VisaLibraryPath(libraryName);
  return !path.isEmpty() && QFileInfo(path).isFile();
}

QString VisaLibraryFolder() {
  QMutexLocker guard(&folderLock);
  return folderOverride.isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride;
}

void SetVisaLibraryFolder(const QString& folder) {
  QMutexLocker guard(&folderLock);
  folderOverride = folder;
}
