#include "ProgramFolder.h"

#include <QFile>

ProgramFolder::ProgramFolder() { writeConfig(entry("DocumentFolder", documents().toUtf8())); }

QByteArray ProgramFolder::entry(const QByteArray& key, const QByteArray& value) {
  return "[" + key + "]\r\n" + value + ";\r\n";
}

void ProgramFolder::writeConfig(const QByteArray& entries) {
  QFile f(dir_.file("EnvConfig.zqr"));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(entries);
}
