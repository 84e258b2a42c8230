#pragma once

#include <QString>

class QFileDevice;

// Stores a page file's total length at offset 8, least significant byte
// first, so that a reader can tell a truncated file. The bytes are written
// in place: the file keeps its length and every other byte.
// False when the file cannot be opened for writing, is shorter than a
// header, or the write fails.
bool PatchPageFileSize(const QString& path);

// The same on a file the caller holds open for writing (for example a
// QSaveFile before its commit); the position is restored afterwards.
bool PatchPageFileSize(QFileDevice& file);
