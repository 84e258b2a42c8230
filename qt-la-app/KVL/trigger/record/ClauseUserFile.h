#pragma once
// The user's saved state-machine triggers ("PClauseUserSetting.zqr"): a
// sequence of records, each a big-endian length L followed by the
// little-endian description length D, data length N, the UTF-8 description
// and one stored trigger. Records are kept as read, so rewriting the file
// after a rename or delete leaves every other record byte for byte.
#include <QByteArray>
#include <QString>
#include <QVector>

class ClauseUserFile {
 public:
  static constexpr const char* kFileName = "PClauseUserSetting.zqr";

  struct Entry {
    QByteArray description;  // UTF-8
    QByteArray data;
    QByteArray record;    // L and the L bytes as stored
    int recordIndex = 0;  // position among all records read
  };

  // The listed entries: records with L = 0 are skipped, records with D = 0
  // or N = 0 and records whose D + N + 8 exceeds L are read over and not
  // listed; a record cut short by the end of the file ends the list.
  // `all` (when given) receives every record read, listed or not, in order.
  static QVector<Entry> Read(const QString& path, QVector<QByteArray>* all = nullptr);
  static QVector<Entry> Parse(const QByteArray& file, QVector<QByteArray>* all = nullptr);
  static QByteArray MakeRecord(const QByteArray& description, const QByteArray& data);

  static bool Append(const QString& path, const QByteArray& description, const QByteArray& data,
                     QString* error = nullptr);
  // Replaces listed entry `row` by one with the new description and its
  // old data, or drops it; the other records are written back unchanged.
  static bool Rename(const QString& path, int row, const QByteArray& description, QString* error = nullptr);
  static bool Delete(const QString& path, int row, QString* error = nullptr);
};
