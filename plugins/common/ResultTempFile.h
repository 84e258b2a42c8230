#pragma once

#include <cstdint>

// Names and folders of the decoders' temporary result files. Folders are
// returned with one trailing separator.

// A new path "<folder>Zq<ms>_<counter>.tmp" that does not exist yet, in the
// "Temp" folder of the host's working directory (message 0), else of the
// user's own temporary folder, else in the system's temporary folder. False (and an
// empty buffer) when no such name fits in 259 characters.
bool MakeResultTempFileName(char* buffer, int32_t size);
bool CurrentFolderPath(char* buffer, int32_t size);
bool TempFolderPath(char* buffer, int32_t size);
// "<system temporary folder>/qrx-<uid>/", made private to the user; false
// when it cannot be made or is not the user's own.
bool UserTempFolderPath(char* buffer, int32_t size);
// Appends "Temp/" to a folder path that ends in a separator (or is empty),
// creating the folder; unchanged when the folder cannot be made.
void AppendTempSubfolder(char* buffer, int32_t size);
