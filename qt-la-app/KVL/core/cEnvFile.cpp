#include "core/cEnvFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

QByteArray bracketed(const QString& key) { return "[" + key.toUtf8() + "]"; }

// Decimal conversion as the C library does it: leading white space, an
// optional sign, digits up to the first non-digit; 0 when there is no number.
// Values past the type's range saturate instead of wrapping.
qint64 decimalValue(const QByteArray& text, qint64 low, qint64 high) {
  errno = 0;
  const long long parsed = std::strtoll(text.constData(), nullptr, 10);
  if (parsed < low) return low;
  if (parsed > high) return high;
  return parsed;
}

// One byte group of a byte record: leading blanks, then hex digits up to the
// first other character; an empty or non-hex slice is 0.
uint8_t hexGroup(const QByteArray& value, int start) {
  int p = start;
  const int end = qMin(start + 3, value.size());
  while (p < end && (value[p] == ' ' || value[p] == '\t')) ++p;
  unsigned result = 0;
  for (; p < end && std::isxdigit(static_cast<unsigned char>(value[p])); ++p) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(value[p])));
    result = result * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return static_cast<uint8_t>(result);
}

QByteArray scalarEntry(const QString& key, const QByteArray& valueText) {
  return bracketed(key) + "\r\n" + valueText + ";\r\n";
}

}  // namespace

int cEnvFile::Open(const QString& path, bool noCreate) {
  path_ = path;
  {
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly)) return 0;
  }
  const int cut = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  if (cut > 0) {
    const QString folder = path.left(cut);
    if (!QFileInfo::exists(folder)) QDir().mkpath(folder);
  }
  if (noCreate) return 1;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  return 0;
}

cEnvFile::Lookup cEnvFile::findValue(const QString& key, QByteArray& value) const {
  if (path_.isEmpty()) return Lookup::FileUnusable;
  QByteArray text;
  {
    // Read-write so that a file missing in an existing folder is created
    // empty, the same way every owner of a settings file expects.
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite)) return Lookup::FileUnusable;
    text = file.readAll();
  }
  const int match = text.indexOf(bracketed(key));
  if (match < 0) return Lookup::KeyAbsent;
  int start = text.indexOf(']', match) + 1;
  while (start < text.size() && (text[start] == '\r' || text[start] == '\n')) ++start;
  const int end = text.indexOf(';', start);
  value = text.mid(start, end < 0 ? -1 : end - start);
  return Lookup::Found;
}

int cEnvFile::ReadInt(const QString& key, int& out, int defaultValue) const {
  QByteArray value;
  switch (findValue(key, value)) {
    case Lookup::Found:
      out = static_cast<int>(
          decimalValue(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
      return 0;
    case Lookup::KeyAbsent:
      out = defaultValue;
      return 1;
    case Lookup::FileUnusable:
      break;
  }
  return 1;
}

int cEnvFile::ReadLong(const QString& key, int& out, int defaultValue) const {
  return ReadInt(key, out, defaultValue);
}

int cEnvFile::ReadInt64(const QString& key, qint64& out, qint64 defaultValue) const {
  QByteArray value;
  switch (findValue(key, value)) {
    case Lookup::Found:
      out = decimalValue(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
      return 0;
    case Lookup::KeyAbsent:
      out = defaultValue;
      return 1;
    case Lookup::FileUnusable:
      break;
  }
  return 1;
}

int cEnvFile::ReadString(const QString& key, QString& out, const QString& defaultValue) const {
  QByteArray value;
  switch (findValue(key, value)) {
    case Lookup::Found:
      out = QString::fromUtf8(value);
      return 0;
    case Lookup::KeyAbsent:
      out = defaultValue;
      return 1;
    case Lookup::FileUnusable:
      break;
  }
  return 1;
}

int cEnvFile::ReadBytes(const QString& key, void* destination, int length) const {
  QByteArray value;
  if (findValue(key, value) != Lookup::Found) return 1;
  if (length <= 0) return 0;
  QByteArray buffer(length, '\0');
  int p = 0;
  for (int i = 0; i < length && p < value.size(); ++i) {
    while (p < value.size() && (value[p] == '\r' || value[p] == '\n')) ++p;
    buffer[i] = static_cast<char>(hexGroup(value, p));
    p += 3;
  }
  memcpy(destination, buffer.constData(), static_cast<size_t>(length));
  return 0;
}

void cEnvFile::writeEntry(const QString& key, const QByteArray& entry) const {
  if (path_.isEmpty()) return;
  QByteArray text;
  {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return;  // writers never create the file
    text = file.readAll();
  }
  const QByteArray needle = bracketed(key);
  const int at = text.indexOf(needle);
  if (at < 0) {
    text += entry;
  } else {
    // The old entry and whatever follows it up to the next entry go.
    const int next = text.indexOf('[', at + 1);
    text = text.left(at) + entry + (next < 0 ? QByteArray() : text.mid(next));
  }
  // A read-only file keeps its old contents; otherwise the new text replaces
  // the file in one step, so a crash mid-write cannot leave it cut short.
  if (!QFileInfo(path_).isWritable()) return;
  QSaveFile out(path_);
  out.setDirectWriteFallback(true);
  if (!out.open(QIODevice::WriteOnly)) return;
  out.write(text);
  out.commit();
}

void cEnvFile::WriteString(const QString& key, const QString& value) const {
  if (value.contains('[')) return;
  writeEntry(key, scalarEntry(key, value.toUtf8()));
}

void cEnvFile::WriteInt(const QString& key, int value) const {
  writeEntry(key, scalarEntry(key, QByteArray::number(value)));
}

void cEnvFile::WriteUInt(const QString& key, unsigned int value) const {
  writeEntry(key, scalarEntry(key, QByteArray::number(value)));
}

void cEnvFile::WriteInt64(const QString& key, qint64 value) const {
  writeEntry(key, scalarEntry(key, QByteArray::number(value)));
}

void cEnvFile::WriteBytes(const QString& key, const void* bytes, int count) const {
  QByteArray entry = bracketed(key) + "\r\n";
  const auto* data = static_cast<const uint8_t*>(bytes);
  for (int i = 0; i < count; ++i) {
    entry += QByteArray::number(data[i], 16).rightJustified(2, ' ') + ' ';
    if ((i + 1) % 16 == 0 && i + 1 < count) entry += "\r\n";
  }
  entry += ";\r\n";
  writeEntry(key, entry);
}

void cEnvFile::Remove() const {
  if (!path_.isEmpty()) QFile::remove(path_);
}
