// The open paths' branch for legacy LAW files: converted into a page file
// beside them, which is then opened like any saved page.
#include <QMessageBox>

#include "app/KVLMainWindow.h"
#include "core/logging/cSystemLog.h"
#include "la/files/cLawConverter.h"
#include "widgets/FilePrompts.h"

QString KVLMainWindow::ConvertLawForOpen(const QString& path, bool ask) {
  if (!cLawConverter::IsLawFile(path)) return path;
  const QString target = cLawConverter::TargetPathOf(path);
  if (ask && !AskOverwriteFile(target, this)) return QString();
  cLawConverter converter;
  converter.SetJob(0, path, 1, target);
  converter.Run();
  const qint32 result = converter.Result();
  if (result == cLawConverter::kWritten) return target;
  WriteSystemLog(3, QStringLiteral("LAW conversion of %1 failed with code %2").arg(path).arg(result).toUtf8(),
                 __LINE__);
  QMessageBox::warning(this, tr("Open LAW File"), cLawConverter::ResultText(result) + "\n\n" + path);
  return QString();
}
