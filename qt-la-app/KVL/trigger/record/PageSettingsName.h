#pragma once
// Label names stored in a trigger page's settings area: UTF-8, NUL
// terminated, in a fixed field. A name that does not fit is cut at a
// character boundary so that it reads back as valid UTF-8.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

namespace PageSettingsName {

inline QString Read(const uint8_t* field, int size) {
  const char* text = reinterpret_cast<const char*>(field);
  return QString::fromUtf8(text, int(strnlen(text, size_t(size - 1))));
}

inline void Write(uint8_t* field, int size, const QString& name) {
  std::memset(field, 0, size_t(size));
  const QByteArray bytes = name.toUtf8();
  int n = std::min(bytes.size(), size - 1);
  while (n > 0 && n < bytes.size() && (uint8_t(bytes[n]) & 0xC0) == 0x80) --n;
  std::memcpy(field, bytes.constData(), size_t(n));
}

}  // namespace PageSettingsName
