#pragma once

#include <cstddef>
#include <cstdio>

// C stream files opened by the UTF-8 names the program holds. Paths that are
// not valid UTF-8 (names from an older 8-bit file system) are passed on byte
// for byte, so they open too.

// Valid UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut sequence. An empty text is valid.
bool IsValidUtf8(const unsigned char* bytes, std::size_t length);
// The opened stream, or null (errno tells why).
std::FILE* OpenFileUtf8(const char* path, const char* mode);
// 0 and *stream set on success, else the errno value and *stream null.
int OpenFileUtf8Secure(std::FILE** stream, const char* path, const char* mode);
