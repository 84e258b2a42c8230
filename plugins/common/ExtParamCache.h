#pragma once

#include <string>

// The cache folders of the external-parameter facility and the files this
// process put there.
//
// The folders live under a root private to the user in the system's
// temporary folder ("TelvoExtParam-<uid>", mode 0700, refused when it is a
// link or belongs to someone else): <root>/<pid>/<descriptor>/read and
// .../edit. A process removes only what it made itself: the files it wrote
// (recorded as it writes them) and, when it exits, the folders it created
// with the plain files in them. Folders of other processes are never touched, whether
// those processes still run or not.
namespace extparam {

// The descriptor's folder with a trailing "/", created with every level;
// empty when it cannot be made safely.
std::string DescriptorFolder(const void* descriptor);
std::string ProcessFolder();

// Writes a file of this process (replacing it) and records it for removal
// at exit. False when the write failed (a partial file is removed).
bool WriteOwnFile(const std::string& path, const std::string& content);
// Removes a file this process wrote; other files are left alone.
bool RemoveOwnFile(const std::string& path);
// Removes every file this process wrote and then its empty folders; runs at
// exit by itself, callable by tests.
void RemoveOwnFiles();

}  // namespace extparam
