#include "core/PathUtil.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool EndsWithSeparator(const QString& path) {
  return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

}  // namespace

QString NormalizePath(const QString& path) {
  if (path.isEmpty()) return path;
  QString cleaned =
      QDir::toNativeSeparators(QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))));
  if (EndsWithSeparator(path) && !cleaned.endsWith(QDir::separator())) cleaned += QDir::separator();
  return cleaned;
}

QString ToBackslashPath(const QString& path) {
  return QDir::toNativeSeparators(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString FileNameOfPath(const QString& path) {
  const QString p = NormalizePath(path);
  int cut = p.lastIndexOf(QLatin1Char('/'));
  if (cut < 0) cut = p.lastIndexOf(QLatin1Char('\\'));
  return cut < 0 ? p : p.mid(cut + 1);
}

QString DirectoryOfPath(const QString& path) {
  const QString p = NormalizePath(path);
  int cut = p.lastIndexOf(QLatin1Char('/'));
  if (cut < 0) cut = p.lastIndexOf(QLatin1Char('\\'));
  return cut < 0 ? p : p.left(cut + 1);
}

bool DirectoryOfPathExists(const QString& path) {
  int cut = path.lastIndexOf(QLatin1Char('/'));
  if (cut < 0) cut = path.lastIndexOf(QLatin1Char('\\'));
  if (cut < 0) return false;
  QString folder = path.left(cut).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (folder.isEmpty()) folder = QStringLiteral("/");  // "/name" lies in the root folder
  return QFileInfo(folder).isDir();
}

QString ElidePath(const QString& path, int maxLength) {
  const QString p = NormalizePath(path);
  const QChar sep = QDir::separator();
  const int firstSep = p.indexOf(sep);
  const QString head = firstSep < 0 ? QString() : p.left(firstSep + 1);
  QString rest = firstSep < 0 ? p : p.mid(firstSep + 1);
  const int n = maxLength - head.size();
  if (n >= rest.size()) return p;
  for (int cut = rest.indexOf(sep); cut >= 0; cut = rest.indexOf(sep)) {
    rest = rest.mid(cut + 1);
    if (n >= rest.size()) return head + QStringLiteral("...") + sep + rest;
  }
  return head + QStringLiteral("...") + rest.right(qMax(0, n));
}

QString ElideText(const QString& text, int n) {
  if (text.size() > n) return text.left(qMax(0, n)) + QStringLiteral("...");
  return text;
}

bool ClearDirectory(const QString& folder) {
  QDir dir(NormalizePath(folder));
  bool ok = true;
  const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
  for (const QFileInfo& file : files) {
    if (file.exists() && !QFile::remove(file.absoluteFilePath())) ok = false;
  }
  const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QFileInfo& sub : folders) {
    if (!sub.exists()) continue;
    // A symbolic link to a folder is removed as a link; its target is not ours to empty.
    if (sub.isSymLink()) {
      if (!QFile::remove(sub.absoluteFilePath())) ok = false;
      continue;
    }
    if (!ClearDirectory(sub.absoluteFilePath())) ok = false;
    if (!dir.rmdir(sub.fileName())) ok = false;
  }
  return ok;
}
