#include "core/ProgramVersion.h"

#include <QStringList>

#include "core/Version.h"

quint32 PackVersionText(const QString& versionText) {
  quint32 result = 0;
  for (const QString& part : versionText.split(QLatin1Char('.'))) {
    result = (result << 8) | part.toUInt();
  }
  return result;
}

quint32 ProgramVersionNumber() { return PackVersionText(QStringLiteral(QRX_VERSION_TEXT)); }
