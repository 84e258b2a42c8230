#pragma once

#include "pa/framework/cProtocolStat.h"

#include <QtGlobal>

// The I3C error statistics: under the root "I3C Bus", "Error Type" lists
// every row that carries an error and one item per error kind the rows
// that carry that kind, once per occurrence.
class cI3CStat : public cProtocolStat {
 public:
  // Children of the root, in order; the error code n (2..11) counts in
  // child n - 1.
  static constexpr int kChildCount = 11;

  explicit cI3CStat(PAProtocolContext* context);

  void ResetStatistics() override;
  void ClearStatistics() override;

  // Adds the current row to "Error Type" and to the item of code.
  void CountError(int code);
  // The number of the report row the next errors belong to.
  void SetRowNumber(qint64 row);
  int rowNumber() const { return rowNumber_; }

  // The three counters a reset zeroes.
  qint32 counterA = 0;
  qint64 counterB = 0;
  qint32 counterC = 0;

 private:
  int rowNumber_ = 0;
};
