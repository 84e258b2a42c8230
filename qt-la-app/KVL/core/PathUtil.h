#pragma once

#include <QString>

// Path texts. Callers may build paths with "\" (the habit of the settings
// files and of older page files); every helper here accepts both separators
// and hands back the file system's own form, "/" on this platform.

// Cleans "." and ".." segments and repeated separators; keeps one trailing
// separator when the text had one. An empty text stays empty.
QString NormalizePath(const QString& path);
// The separator form the file system uses: every "\" of a path built by the
// program becomes "/" here.
QString ToBackslashPath(const QString& path);
// After the last separator of the normalised path; empty when it ends with one.
QString FileNameOfPath(const QString& path);
// Up to and including the last separator of the normalised path.
QString DirectoryOfPath(const QString& path);
// The folder part before the last separator exists; false without a separator.
bool DirectoryOfPathExists(const QString& path);
// Shortens a path to about maxLength characters by replacing leading folders
// with "...", keeping the root and the file name.
QString ElidePath(const QString& path, int maxLength);
QString ElideText(const QString& text, int n);
// Removes every file and sub-folder of folder (the folder stays). False when
// something could not be removed; a missing folder counts as empty.
bool ClearDirectory(const QString& folder);
