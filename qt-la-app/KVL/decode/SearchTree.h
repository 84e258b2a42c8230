#pragma once

#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include "decode/SearchCriteria.h"

class SearchSource;

// One node of the compiled criteria: one column part of the search text
// (or one value of a value list), with links to the next value (OR or AND)
// and to the part for the next selected column (AND or OR).
struct SearchNode {
  quint64 columnMask = 0;
  qint32 mode = 0;
  qint32 flags = 0;
  QRegularExpression regExp;
  QString text;
  double low = 0;
  double high = 0;
  SearchNode* nextValueOr = nullptr;
  SearchNode* nextValueAnd = nullptr;
  SearchNode* nextColumnAnd = nullptr;
  SearchNode* nextColumnOr = nullptr;
};

// The cell under test. columns is the table's column count as the scan
// read it.
struct SearchCursor {
  const SearchSource* source = nullptr;
  qint64 row = 0;
  qint32 column = 0;
  bool backward = false;
  int columns = 0;
};

// Hexadecimal digits after trimming; ok is cleared by an empty text or any
// other character (the value read so far is returned).
qint64 ParseHexValue(const QString& text, bool* ok);
// Fills root from the criteria; the other nodes are allocated.
void BuildSearchTree(const SearchCriteria& criteria, SearchNode* root);
// Frees every node linked below root (not root itself).
void FreeSearchTree(SearchNode* root);
// Cell by cell: an invalid value is an empty cell.
bool MatchCell(const SearchNode* node, const SearchCursor& cursor);
// Row by row: an invalid value or a single space is an empty cell.
bool MatchCellInRow(const SearchNode* node, const SearchCursor& cursor, int column);
