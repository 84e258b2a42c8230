#pragma once

#include <QString>
#include <QtGlobal>

#include "core/report/WAVEFORM_PIC_OPTION.h"

// Every choice of one report export, carried by value from the window that
// offers the export (or a remote command) through the export dialog to the
// thread that writes the file. Copies are deep except pCursorValid, which
// borrows the page's cursor table.
class cPASaveCSVDat {
 public:
  // Bits of nShowMask and nCheckMask: the option check boxes.
  static constexpr quint64 kTimeInSeconds = 1u << 0;
  static constexpr quint64 kTimeUnitText = 1u << 1;
  static constexpr quint64 kAdvanceReport = 1u << 2;
  static constexpr quint64 kRowNumber = 1u << 3;
  static constexpr quint64 kSeparateTimestamp = 1u << 4;
  static constexpr quint64 kDurationNs = 1u << 5;
  static constexpr quint64 kTimestampInfo = 1u << 6;
  // Range modes: low four bits 0 = cursor selectors, else row numbers; bit
  // 4 = the end is the start plus a duration.
  static constexpr quint32 kRangeByRows = 1;
  static constexpr quint32 kRangeModeMask = 0x0F;
  static constexpr quint32 kRangeEndIsDuration = 1u << 4;
  static constexpr qint32 kDefaultLinesPerFile = 32000;

  QString strFileName;
  QString strReportDir;
  qint32 nTotalRows = 0;
  qint32 nLinesPerFile = kDefaultLinesPerFile;
  qint32 nTotalColumns = 0;
  bool bSaveSplit = false;
  bool bSaveRange = false;
  bool bCsv = false;
  bool bRowRange = false;
  bool bColumnRange = false;
  bool bAdvanceReport = false;
  bool bSeparateTimestamp = false;
  bool bShowColumnSelect = true;
  bool bShowRowRange = true;
  bool bReserved = false;
  quint64 nShowMask = 0;
  quint64 nCheckMask = 0;
  const quint8* pCursorValid = nullptr;  // 26 bytes, cursors A..Z; borrowed
  quint32 nRangeMode = kRangeByRows;
  // Rows (0-based) or cursor selectors (0 = buffer head/end, else the
  // letter's code); -1 = not restricted.
  qint32 nRangeFrom = -1;
  qint32 nRangeTo = -1;
  qint32 nColumnFrom = -1;
  qint32 nColumnTo = -1;
  quint64 nReserved = 0;
  bool bHtmlAllowed = false;
  bool bOverlapWaveform = false;
  quint32 nFileType = 0;  // 0 HTML, 1 CSV/TXT
  quint32 nHtmlSaveType = 0;
  bool bWholeWaveform = false;
  bool bUserSettings = false;
  bool bUserDefinedInfo = false;
  bool bAddUserImage = false;
  bool bOpenHtmlReport = false;
  QString strUserImage;
  QString strUserSettingsFile;
  QString strUserText;
  QString strReportTitle;
  QString strReserved;
  bool bLimitSize = false;
  quint32 nLimitSize = 64;
  WAVEFORM_PIC_OPTION WaveformOption;
  // Leave out the header line (batch reports without "Save Header
  // Information"); no dialog offers it, SetDefault clears it.
  bool bNoHeader = false;

  cPASaveCSVDat() { SetDefault(); }
  // Gives every field its default except the kept ones (bRowRange,
  // bReserved, nReserved, bOverlapWaveform, nHtmlSaveType,
  // bUserDefinedInfo, strReserved) and resets the waveform block.
  void SetDefault();
};
