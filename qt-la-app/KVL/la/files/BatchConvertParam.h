#pragma once

#include <QString>
#include <QStringList>

// One batch report job as the batch dialog fills it; the worker keeps a
// copy.
struct BatchConvertParam {
  QStringList captures;  // page files and legacy ".law" files, in list order
  // "File Separate by" as typed: may hold the two characters "\n" and the
  // token "%FileName%".
  QString separator = QStringLiteral("//========%FileName%");
  QString templateFile;
  QString outputFolder;  // ends with a separator
  bool oneFile = false;
  bool saveTimestamp = true;
  bool saveHeader = true;
  bool useTemplate = false;
  bool csv = true;
};
