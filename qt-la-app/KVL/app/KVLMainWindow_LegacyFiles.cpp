// The open paths' branches for legacy LAW files and LA logger recordings:
// both become page files first, which are then opened like saved pages.
#include <QMessageBox>

#include <memory>

#include "app/KVLMainWindow.h"
#include "core/DeviceModelCodes.h"
#include "core/logging/cSystemLog.h"
#include "device/DeviceLibrary.h"
#include "la/files/LaLogCheck.h"
#include "la/files/LaLogOpenDlg.h"
#include "la/files/cLawConverter.h"
#include "la/page/LaSubWindow.h"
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

QString KVLMainWindow::ConvertLoggerForOpen(const QString& file) {
  // A damaged recording may be repaired into a new file first.
  QString path;
  {
    LaLogCheck check(this);
    path = check.CheckFile(file, this);
  }
  if (path.isEmpty()) return QString();
  auto dialog = std::make_unique<LaLogOpenDlg>(path, this);
  if (!dialog->IsLogValid()) return path;
  const int family = dialog->ProductFamily();
  if (family != DeviceFamily && family != 1 && family != 2) {
    QMessageBox::warning(this, tr("File format incorrect"),
                         tr("Target logger file is recorded by different product") + "!\r\n" +
                             tr("Please use the corresponding software to open this file") + "!\r\n\r\n" +
                             tr("File is recorded by") + ": \t" + ProductFamilyName(family),
                         QMessageBox::Ok);
    return QString();
  }
  const int runningFamily = DeviceFamily;
  DeviceFamily = family;
  // The hidden page the sections are loaded into, for the dialog's time only.
  auto page = std::make_unique<LaSubWindow>();
  m_pLogCvtPage = page.get();
  dialog->SetConvertPage(page.get());
  const bool accepted = dialog->exec() == QDialog::Accepted;
  const QString result = accepted ? dialog->FilePath() : QString();
  dialog.reset();
  m_pLogCvtPage = nullptr;
  page.reset();
  DeviceFamily = runningFamily;
  // A header the conversion could not read after all gives the recording
  // itself back: nothing to open.
  return result == path ? QString() : result;
}
