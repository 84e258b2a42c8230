#pragma once

#include <cstddef>

// Diagnostic files the program writes into its own folders: readable by the
// user alone, and never written through a link someone planted in the
// folder.
namespace zqplatform {

// Replaces the file's contents with size bytes (creating it with owner
// read/write only). False, with nothing written, when the path is a
// symbolic link or not a regular file, or the write fails.
bool writePrivateFile(const char* path, const void* data, size_t size);

}  // namespace zqplatform
