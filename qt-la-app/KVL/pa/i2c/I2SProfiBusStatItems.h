#pragma once

#include "pa/framework/PTC_STAT.h"

#include <QList>

// The statistics item templates of the I2S and PROFIBUS modules, and the
// way those modules copy them into their trees. The rows and their order
// are binding: the consumers address the copies by position. In PTC_STAT
// terms: code = item id (-1 ends a table), group = child count, count =
// key, value1 = count, value2 = value.
namespace I2SProfiBusStatItems {

// "Right", "Left", "Data", "Error", then the end row.
const QList<PTC_STAT>& I2SStatItemTable();
// The pattern of a PROFIBUS start-delimiter entry: id 2, "SD".
const PTC_STAT& ProfiBusDelimiterItem();
// "LE", "LEr", "DA", "SA", "FC", "DU", "FCS", "ED", then the end row.
const QList<PTC_STAT>& ProfiBusFieldItemTable();

// A copy of a template row with an empty row list and no sub-items.
PTC_STAT* CopyItem(const PTC_STAT& row);

// The I2S tree's start: "Right" and "Left", each with a sub-list holding
// one plain "Data" copy.
void BuildI2STree(QList<PTC_STAT*>& list);
// Counts word value on channel (0 right, 1 left) at row; wordLengthSetting
// is bits per word minus one.
void AddI2SValue(QList<PTC_STAT*>& list, int channel, int value, int wordLengthSetting, int row);

// Counts a PROFIBUS frame with start delimiter byte d at row: the root
// "ProfiBus" first, then the delimiter's entry (made on first sight with
// its 9-entry field sub-list).
void AddProfiBusFrame(QList<PTC_STAT*>& list, int delimiter, int row);

}  // namespace I2SProfiBusStatItems
