#pragma once

#include <QByteArray>
#include <QVariant>
#include <QtGlobal>

// One report row of a protocol-analyzer page: the row's time in
// picoseconds from the capture's time origin (all ones: no time), up to 20
// cell values (an invalid QVariant is an empty cell), a flags byte (colour
// index in bits 0-3; 0x10 highlight, 0x20 bookmark, 0x40 search hit, 0x80
// trigger) and the id of the report list it belongs to (0 main, 1 second).
//
// Rows are paged out to a report list's temporary file as byte images:
//   int32 little-endian length N, then N bytes: timeStamp (8, big-endian),
//   flags (1), listId (1), one entry per non-empty cell in cell order
//   (type byte, cell byte, value), and the end byte 0xFF.
// The image carries each cell's own value type, so a row read back equals
// the row written.
class PAReportRecord {
 public:
  static constexpr int kCellCount = 20;
  static constexpr quint64 kNoTime = ~quint64(0);

  PAReportRecord() = default;
  PAReportRecord(const PAReportRecord&) = default;
  PAReportRecord& operator=(const PAReportRecord&) = default;
  ~PAReportRecord() = default;

  // Empties the cells; time stamp, flags and list id stay.
  void Clear();

  // Appends the image (length prefix included) to out; returns N + 4.
  int WriteImage(QByteArray& out) const;
  // Rebuilds the row from an image of at most available bytes; returns
  // N + 4, or -1 (row left empty) when the image is cut short or malformed.
  int ReadImage(const char* data, qint64 available);

  // Search match. In a pattern the flags byte holds the column searched
  // (0: any cell, n: cell n - 1) and the cells hold the search texts (cell 0
  // for the any-cell search). Inside a PAMatchScope a cell matches when the
  // text its column shows for it contains the pattern text, ignoring case;
  // without one, when its own text does.
  bool MatchesPattern(const PAReportRecord& pattern) const;
  bool MatchesCell(int cell, const PAReportRecord& pattern) const;

  // The text a cell is searched in: byte cells as UTF-8 text, others as
  // QVariant prints them; empty for an empty cell.
  QString CellText(int cell) const;

  // Makes this row equal to source without sharing any cell data with it,
  // so the two can live on different threads.
  void CopyUnshared(const PAReportRecord& source);

  bool operator==(const PAReportRecord& other) const;
  bool operator!=(const PAReportRecord& other) const { return !(*this == other); }

  quint64 timeStamp = 0;
  QVariant cells[kCellCount];
  quint8 flags = 0;
  quint8 listId = 0;
};

static_assert(sizeof(PAReportRecord) == 336, "a page of 2048 rows is 0xA8000 bytes");

// Report lists hand each reading thread rows of its own.
inline void ListCopyRowForReader(const PAReportRecord& source, PAReportRecord& target) {
  target.CopyUnshared(source);
}

// Report lists search rows by the row match, not by equality.
inline bool ListElementMatches(const PAReportRecord& row, const PAReportRecord& pattern) {
  return row.MatchesPattern(pattern);
}
