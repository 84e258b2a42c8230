#pragma once

#include <QtGlobal>

// One decoded group as the waveform area's export reads it
// (LaDecodeHandler::ReadNextResult); the first word belongs to the export.
struct DecodeExportRecord {
  qint64 reserved = 0;
  qint64 startTime = 0;  // picoseconds
  qint64 endTime = 0;    // picoseconds
  char text[64] = {};    // at most 63 characters; a longer text is left empty
};
