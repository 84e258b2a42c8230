#include "ProgramFolder.h"

#include <QDir>
#include <QFile>

ProgramFolder::ProgramFolder() : previous_(QDir::currentPath()) {
  QDir::setCurrent(dir_.path());
  writeConfig(entry("DocumentFolder", documents().toUtf8()));
}

ProgramFolder::~ProgramFolder() { QDir::setCurrent(previous_); }

QByteArray ProgramFolder::entry(const QByteArray& key, const QByteArray& value) {
  return "[" + key + "]\r\n" + value + ";\r\n";
}

void ProgramFolder::writeConfig(const QByteArray& entries) {
  QFile f(dir_.file("EnvConfig.zqr"));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(entries);
}
