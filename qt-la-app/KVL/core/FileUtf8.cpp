#include "core/FileUtf8.h"

#include <cerrno>
#include <cstring>

bool IsValidUtf8(const unsigned char* bytes, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead == 0xE0) {
      extra = 2;
      low = 0xA0;  // below is an overlong form
    } else if (lead == 0xED) {
      extra = 2;
      high = 0x9F;  // above are the surrogates U+D800..U+DFFF
    } else if (lead >= 0xE1 && lead <= 0xEF) {
      extra = 2;
    } else if (lead == 0xF0) {
      extra = 3;
      low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      extra = 3;
    } else if (lead == 0xF4) {
      extra = 3;
      high = 0x8F;  // above is beyond U+10FFFF
    } else {
      return false;  // continuation byte, overlong C0/C1 or F5..FF
    }
    if (length - i <= extra) return false;
    if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
    for (std::size_t k = 2; k <= extra; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

int OpenFileUtf8Secure(std::FILE** stream, const char* path, const char* mode) {
  if (stream == nullptr) return EINVAL;
  *stream = nullptr;
  if (path == nullptr || mode == nullptr || *path == '\0' || *mode == '\0') return EINVAL;
  // The file system takes names as bytes: a valid UTF-8 name and an 8-bit
  // name are both handed over unchanged, whatever their length.
  errno = 0;
  *stream = std::fopen(path, mode);
  if (*stream == nullptr) return errno != 0 ? errno : EINVAL;
  return 0;
}

std::FILE* OpenFileUtf8(const char* path, const char* mode) {
  std::FILE* stream = nullptr;
  const int error = OpenFileUtf8Secure(&stream, path, mode);
  if (error != 0) errno = error;
  return stream;
}
