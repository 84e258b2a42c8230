#pragma once

#include <QtGlobal>

// One cell found by the advanced search. In a live search the row is
// absolute (the table's first-row offset plus the model row).
struct SearchHit {
  qint64 row = 0;
  qint32 column = 0;
};
