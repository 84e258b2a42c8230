#pragma once

#include <QString>

class cImportConverter;
struct DsoChannelSetting;

// The readers of the foreign digital formats of the import wizard. Each
// starts the converter afresh, fills its labels and rows, writes the page
// file at output and returns true only when that file was written whole.
// Files beyond the bounds of a page (more than 128 columns, more than 64
// channel bits, a reversed bit range) are refused.

// Agilent logic-analyzer module CSV export (header up to HEADER_END).
bool ReadAgilentCsv(cImportConverter& converter, const QString& source, const QString& output);
// Tektronix TLA data exchange text ("[Vectors]", tab-separated).
bool ReadTlaVectors(cImportConverter& converter, const QString& source, const QString& output);
// Text export with an "A Bar position" preamble and a "//Channel name:" line.
bool ReadOtherText(cImportConverter& converter, const QString& source, const QString& output);
// Separated digital text with a header line (separator, header row, time
// column or row period taken from settings).
bool ReadLaText(cImportConverter& converter, const QString& source, const QString& output,
                const DsoChannelSetting& settings);
