#pragma once

#include "pa/records/PAColumnTable.h"

#include <QString>

#include <memory>

class PAProtocolContext;
class PAReportRecord;

// What a search matches rows with: the column tables of the two report
// lists it searches and the protocol context that names code cells. Each
// search owns one, so searches of different pages never share it.
struct PARowMatchContext {
  std::shared_ptr<const PAColumnTable> tables[2];
  PAProtocolContext* protocol = nullptr;
};

// Makes context the match context of the calling thread while the scope
// lives: the report list's search (ListElementMatches) then matches rows
// as the report table shows them. Without a scope rows match by the text
// of their cells.
class PAMatchScope {
 public:
  explicit PAMatchScope(const PARowMatchContext* context);
  ~PAMatchScope();
  PAMatchScope(const PAMatchScope&) = delete;
  PAMatchScope& operator=(const PAMatchScope&) = delete;

  static const PARowMatchContext* Current();

 private:
  const PARowMatchContext* previous_;
};

// A search text that can match a byte column: at most two characters, or
// with a blank; only 0-9, A-F and blanks.
bool IsHexBytePattern(const QString& text);

// Whether cell of row, shown as its column shows it, contains text
// (case ignored).
bool MatchCellByColumn(const PAReportRecord& row, int cell, const QString& text,
                       const PARowMatchContext& context);
