#include "core/FileSaveErrorText.h"

#include <QObject>

QString FileSaveErrorText(int code) {
  switch (code) {
    case 0:
      return QObject::tr("No error");
    case 1:
      return QObject::tr("File open error");
    case 2:
      return QObject::tr("Data is empty");
    case 3:
      return QObject::tr("Data model is empty");
    default:
      return QObject::tr("Unknown error");
  }
}
