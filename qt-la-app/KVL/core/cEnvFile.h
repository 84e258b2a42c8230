#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Accessor of one ".zqr" settings profile file. Every persistent setting of
// the program lives in such small text files. There is no cache: each read
// loads the whole file, each write reads, patches and rewrites it, so several
// accessors (even in other processes) always see the latest file contents.
//
// File form: a scalar entry is "[key]\r\nvalue;\r\n"; a byte record is
// "[key]\r\n" followed by "%2x " groups (blank-padded, lower case), a CR LF
// after every 16th group except at the very end, then ";\r\n".
//
// Readers return 0 when the key was found and 1 otherwise; when the file
// cannot be opened the output is left as the caller preset it.
class cEnvFile {
 public:
  cEnvFile() = default;

  // Stores the path; 0 when the file exists or was created (missing parent
  // folders are created first), else 1.
  int Open(const QString& path, bool noCreate = false);

  int ReadInt(const QString& key, int& out, int defaultValue) const;
  int ReadLong(const QString& key, int& out, int defaultValue) const;
  int ReadInt64(const QString& key, qint64& out, qint64 defaultValue) const;
  int ReadString(const QString& key, QString& out, const QString& defaultValue) const;
  // Fills exactly length bytes (those missing in the file become 0).
  int ReadBytes(const QString& key, void* destination, int length) const;

  void WriteString(const QString& key, const QString& value) const;
  void WriteInt(const QString& key, int value) const;
  void WriteUInt(const QString& key, unsigned int value) const;
  void WriteInt64(const QString& key, qint64 value) const;
  void WriteBytes(const QString& key, const void* bytes, int count) const;

  // Deletes the file; a missing file is not an error.
  void Remove() const;

  const QString& path() const { return path_; }

 private:
  enum class Lookup { Found, KeyAbsent, FileUnusable };
  Lookup findValue(const QString& key, QByteArray& value) const;
  void writeEntry(const QString& key, const QByteArray& entry) const;

  QString path_;
};
