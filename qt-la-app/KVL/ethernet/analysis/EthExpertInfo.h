#pragma once

#include <QString>

#include <cstdint>

struct EthRptResults;

// The severity scale of expert items and the two finishing steps of a run:
// putting the items in time order and marking the rows they name.

// "Error" 3, "Warning" 2, any other text 1; compared exactly.
uint8_t ExpertLevel(const QString& severity);
// Stable by time, compared unsigned: items of one time keep their order.
void SortExpertItems(EthRptResults& results);
// Each named row gets the highest level of its items; level 2 and up also
// sets the row's highlight to kExpertHighlight.
void MarkExpertRows(EthRptResults& results);

constexpr uint8_t kExpertHighlight = 11;
