#pragma once

#include <QtGlobal>

// The page's 26 cursors as the report delegate reads them: pointers into the
// owner's cursor record (placed flags and positions in the unit of the
// report rows' time values), which must outlive the delegate. Null pointers
// mean there are no cursors to draw.
struct ZqCursorMarks {
  static constexpr int kCount = 26;
  const bool* placed = nullptr;
  const qint64* position = nullptr;
};
