#pragma once

#include <QByteArray>

#include "dso/link/DsoModelInfo.h"

// The Rohde & Schwarz oscilloscopes the first-generation driver knows. The
// kind is the series (0 RTO1000, 1 RTE, 2 RTO2000, 3 RTP, 4 RTO64, 5 RTB,
// 6 RTM3000, 7 RTH, 8 and 9 MXO); extra[1] is 4 for the RTM3000 rows, whose
// codes centre on 512. An instrument is recognised by the order number in
// its identity answer, not by the model name.
namespace RSDsoModels {

constexpr int kRows = 54;

struct OrderNumber {
  const char* text;
  int row;
};

// The rows and "End".
const DsoModelInfo* Table();
// The row the first listed order number in the answer gives; -1 for none.
int Recognise(const QByteArray& identity);

}  // namespace RSDsoModels
