#include "core/report/InsertFileNameSuffix.h"

QString InsertFileNameSuffix(const QString& path, int number) {
  const int dot = path.lastIndexOf('.');
  const int separator = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  if (dot < 0 || dot < separator) return QStringLiteral("%1_%2").arg(path).arg(number);
  return QStringLiteral("%1_%2.%3").arg(path.left(dot)).arg(number).arg(path.mid(dot + 1));
}
