#pragma once

#include <QString>
#include <QtGlobal>

class QReadWriteLock;

// A report table as the advanced search reads it, from its worker thread.
// Every call but ReadLock is made with ReadLock() held for reading (when the
// table has one): a table that appends or drops rows on another thread
// holds it for writing meanwhile. Rows are model rows; FirstRowOffset gives
// the absolute number of row 0 for a table that drops its oldest rows.
class SearchSource {
 public:
  virtual ~SearchSource() = default;

  virtual qint64 RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  // The cell's display text; false when the cell has no value (outside the
  // table, or a cell the table leaves without data).
  virtual bool CellText(qint64 row, int column, QString* text) const = 0;
  virtual QString ColumnTitle(int column) const = 0;
  // The time stamp of a row (ps); false when the row has none.
  virtual bool RowTime(qint64 row, quint64* ps) const = 0;
  virtual qint64 FirstRowOffset() const { return 0; }
  // Null when the table needs no lock.
  virtual QReadWriteLock* ReadLock() const { return nullptr; }
};
