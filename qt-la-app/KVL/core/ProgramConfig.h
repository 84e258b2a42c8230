#pragma once

#include <QString>

// The program configuration EnvConfig.zqr makes four machine-wide choices:
// the document folder under which every user settings file lies, the
// start-up log file, the analyzer fan mode and the writability probe of a
// folder. It lies beside the program, like the program's libraries: a copy
// in whatever folder the program was started from could otherwise redirect
// the settings and have the start-up log empty any file the user may write.

// Folder of EnvConfig.zqr: the program's folder unless a test points it
// elsewhere.
QString ProgramConfigFolder();
void SetProgramConfigFolder(const QString& folder);

// Document folder without a trailing separator; empty when no usable folder
// exists. Read afresh on every call.
QString GetDocumentFolder();

// Puts the once-per-run warning about an unreachable configured folder back
// to its state at program start.
void ResetDocumentFolderWarning();

// Path of a user settings file: the document folder + "/Telvo/QRX/" + name;
// empty when there is no document folder.
QString SettingsFilePath(const QString& name);

// Start-up log path (the file is emptied here), or empty when there is none.
QString GetSystemLogFile();

// 15 for automatic fan control, else 0 to 10 (tenths of full speed).
int GetFanControlMode();

// Whether a file can be created in the folder: folderText + "Test.zqr" is
// created (or emptied) and left in place.
bool IsDirectoryWritable(const QString& folderText);
