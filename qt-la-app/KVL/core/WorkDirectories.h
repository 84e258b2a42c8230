#pragma once

#include <QString>

// The working directory (option 1) roots every temporary file of the
// program. Each running instance keeps its temporary files in its own
// sub-folder "Temp/<process id>/" of it: Linux lets a file be deleted while
// another process still has it open, so a start-up clean-up that emptied one
// shared Temp folder would destroy the files of a second live instance.

// The folder Telvo/QRX under the document folder, with a trailing "/".
QString DefaultWorkingDirectory();

// Option 1 with a trailing "/"; the folder is created when missing.
QString GetWorkingDirectory();

// This instance's temporary folder with a trailing "/"; created when missing.
QString GetWorkTempDirectory();

// A new, process-unique temporary file path "Zq<pid><counter>.tmp" in the
// instance's temporary folder. The file itself is not created. Thread-safe.
QString MakeWorkTempFileName();

// Start-up clean-up of the work "Temp" folder: empties this instance's own
// folder, removes the folders of instances that no longer run and loose
// files; folders of live instances stay. False when something could not be
// removed.
bool CleanWorkTempDirectory();

// After the working directory moved away from previousWorkDirectory: empties
// its "Temp" folder of what no live instance needs: loose files, folders of
// instances that no longer run and the files of this instance's own folder
// that this process does not hold open. Folders of other live instances
// stay, and so does the Temp folder itself. False when something that should
// go could not be removed.
bool ClearPreviousWorkTempDirectory(const QString& previousWorkDirectory);
