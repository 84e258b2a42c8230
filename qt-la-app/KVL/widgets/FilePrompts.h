#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The standard questions around saving, and showing a file in the file
// browser. Each runs modally and returns what the user chose.

// Runs box with translated button texts and the prompt font; returns the
// standard button pressed.
QMessageBox::StandardButton AskSaveChanges(QMessageBox* box);
// "The record has been modified..." with Save, Discard and Cancel.
QMessageBox::StandardButton AskSaveRecordChanges();
// True when path does not exist or the user chose "Yes"; Cancel or closing
// the box gives false.
bool AskOverwriteFile(const QString& path, QWidget* parent);
// Opens the desktop's file browser with the file selected (or its folder when
// the browser cannot select); does not wait.
void ShowInExplorer(const QString& path);
