#include "trigger/record/ClauseUserFile.h"

#include <QFile>
#include <QSaveFile>

#include "trigger/record/LeBytes.h"

namespace {

uint32_t Get32Be(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool WriteAll(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, f.errorString());
    return false;
  }
  return true;
}

}  // namespace

QVector<ClauseUserFile::Entry> ClauseUserFile::Parse(const QByteArray& file, QVector<QByteArray>* all) {
  QVector<Entry> entries;
  const auto* p = reinterpret_cast<const uint8_t*>(file.constData());
  const qint64 size = file.size();
  qint64 at = 0;
  int index = -1;
  while (size - at >= 4) {
    const quint32 length = Get32Be(p + at);
    if (length == 0) {
      ++index;
      if (all) all->append(file.mid(int(at), 4));
      at += 4;
      continue;
    }
    if (qint64(length) > size - at - 4) break;
    const QByteArray record = file.mid(int(at), int(length) + 4);
    const uint8_t* r = p + at + 4;
    at += 4 + qint64(length);
    ++index;
    if (all) all->append(record);
    if (length < 8) continue;
    const quint32 d = LeBytes::Get32(r);
    const quint32 n = LeBytes::Get32(r + 4);
    if (d == 0 || n == 0 || quint64(d) + n + 8 > length) continue;
    Entry e;
    e.description = QByteArray(reinterpret_cast<const char*>(r + 8), int(d));
    e.data = QByteArray(reinterpret_cast<const char*>(r + 8 + d), int(n));
    e.record = record;
    e.recordIndex = index;
    entries.append(e);
  }
  return entries;
}

QVector<ClauseUserFile::Entry> ClauseUserFile::Read(const QString& path, QVector<QByteArray>* all) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Parse(f.readAll(), all);
}

QByteArray ClauseUserFile::MakeRecord(const QByteArray& description, const QByteArray& data) {
  const quint32 length = quint32(description.size() + data.size() + 8);
  QByteArray r(12, '\0');
  auto* p = reinterpret_cast<uint8_t*>(r.data());
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(length >> (24 - 8 * i));
  LeBytes::Put32(p + 4, quint32(description.size()));
  LeBytes::Put32(p + 8, quint32(data.size()));
  return r + description + data;
}

bool ClauseUserFile::Append(const QString& path, const QByteArray& description, const QByteArray& data,
                            QString* error) {
  QFile f(path);
  const QByteArray record = MakeRecord(description, data);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(record) != record.size()) {
    if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, f.errorString());
    return false;
  }
  return true;
}

namespace {

// Rewrites the file with listed entry `row` replaced (or dropped when the
// replacement is empty); records not listed stay where they were.
bool RewriteRow(const QString& path, int row, const QByteArray* replacement, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Cannot read %1: %2").arg(path, f.errorString());
    return false;
  }
  QVector<QByteArray> all;
  const QVector<ClauseUserFile::Entry> listed = ClauseUserFile::Parse(f.readAll(), &all);
  f.close();
  if (row < 0 || row >= listed.size()) {
    if (error) *error = QStringLiteral("There is no saved trigger %1.").arg(row);
    return false;
  }
  QByteArray out;
  for (int i = 0; i < all.size(); ++i) {
    if (i == listed[row].recordIndex) {
      if (replacement) out += *replacement;
      continue;
    }
    out += all[i];
  }
  return WriteAll(path, out, error);
}

}  // namespace

bool ClauseUserFile::Rename(const QString& path, int row, const QByteArray& description, QString* error) {
  const QVector<Entry> listed = Read(path);
  if (row < 0 || row >= listed.size()) {
    if (error) *error = QStringLiteral("There is no saved trigger %1.").arg(row);
    return false;
  }
  const QByteArray record = MakeRecord(description, listed[row].data);
  return RewriteRow(path, row, &record, error);
}

bool ClauseUserFile::Delete(const QString& path, int row, QString* error) {
  return RewriteRow(path, row, nullptr, error);
}
