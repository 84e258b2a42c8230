#include "widgets/FilePrompts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include "core/PathUtil.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("FilePrompts", text); }

void RenameButton(QMessageBox* box, QMessageBox::StandardButton which, const char* text) {
  if (QAbstractButton* button = box->button(which)) button->setText(Tr(text));
}

}  // namespace

QMessageBox::StandardButton AskSaveChanges(QMessageBox* box) {
  if (box == nullptr) return QMessageBox::Cancel;
  RenameButton(box, QMessageBox::Cancel, "Cancel");
  RenameButton(box, QMessageBox::No, "No");
  RenameButton(box, QMessageBox::Yes, "Yes");
  RenameButton(box, QMessageBox::Save, "Save");
  RenameButton(box, QMessageBox::Discard, "Discard");
  RenameButton(box, QMessageBox::SaveAll, "SaveAll");
  RenameButton(box, QMessageBox::NoToAll, "NoToAll");
  box->setFont(QFont(QStringLiteral("Arial"), 10));
  return static_cast<QMessageBox::StandardButton>(box->exec());
}

QMessageBox::StandardButton AskSaveRecordChanges() {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Protocol Analyzer"),
                  Tr("The record has been modified.\n\nDo you want to save your changes?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  return AskSaveChanges(&box);
}

bool AskOverwriteFile(const QString& path, QWidget* parent) {
  if (!QFileInfo::exists(NormalizePath(path))) return true;
  QMessageBox box(parent);
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(Tr("File Exists"));
  box.setText(path + QLatin1Char(' ') + Tr("already exists, do you wish to overwrite?"));
  const QFont font(QStringLiteral("Arial"), 9);
  QPushButton* yes = box.addButton(Tr("Yes"), QMessageBox::YesRole);
  yes->setObjectName(QStringLiteral("bnYes"));
  yes->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")));
  yes->setFont(font);
  QPushButton* cancel = box.addButton(Tr("Cancel"), QMessageBox::NoRole);
  cancel->setObjectName(QStringLiteral("bnCancel"));
  cancel->setIcon(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")));
  cancel->setFont(font);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == yes;
}

void ShowInExplorer(const QString& path) {
  const QString file = NormalizePath(path);
  // The freedesktop file-manager interface selects the file; the path goes as
  // one percent-encoded URI argument, so blanks and commas cannot split it.
  const QString uri = QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(file, "/"));
  const QStringList arguments{QStringLiteral("--session"),
                              QStringLiteral("--dest=org.freedesktop.FileManager1"),
                              QStringLiteral("--type=method_call"),
                              QStringLiteral("/org/freedesktop/FileManager1"),
                              QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                              QStringLiteral("array:string:") + uri,
                              QStringLiteral("string:")};
  if (!QProcess::startDetached(QStringLiteral("dbus-send"), arguments))
    QDesktopServices::openUrl(QUrl::fromLocalFile(DirectoryOfPath(file)));
}
