#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Runs the working-directory dialog starting at initialPath. Returns the
// accepted directory, empty when cancelled. With store set (the start-up
// check) the dialog is titled "Initial Working Directory Setting" and an
// accepted directory becomes the working directory at once.
QString SelectWorkingDirectory(const QString& initialPath, QWidget* parent, bool store);

// File-system types of volumes that are not local disks: a working directory
// there makes every temporary file a network transfer.
bool IsNetworkFileSystemType(const QByteArray& type);

// A drive-letter path typed in the habit of older settings ("d:/work") gets
// an upper-case letter; every other text stays as typed.
QString UpperCaseDriveLetter(const QString& path);
