#pragma once

#include <QString>

// The VISA library names of the brand table and of the runtime table are
// Windows file names. Here they are table data mapped to the files that
// stand in for them: every VISA name to our VISA-style library
// libVisaLayer.so in the program's folder. Libraries are only ever loaded
// by absolute path from that folder; a stored name is a bare file name.

// The file that stands in for a library name (compared without regard to
// case and spaces around it); empty when the name has none or is not a bare
// file name.
QString VisaLibraryFile(const QString& libraryName);

// Absolute path of the stand-in file; empty when there is none.
QString VisaLibraryPath(const QString& libraryName);

// The stand-in file exists, checked without loading it.
bool VisaLibraryPresent(const QString& libraryName);

// A bare file name: not empty and without any path separator or drive.
bool IsBareLibraryName(const QString& libraryName);

// Folder the libraries are loaded from: the program's folder unless a test
// points it elsewhere.
QString VisaLibraryFolder();
void SetVisaLibraryFolder(const QString& folder);
