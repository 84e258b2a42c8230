#include "core/report/cPASaveCSVDat.h"

void cPASaveCSVDat::SetDefault() {
  strFileName.clear();
  strReportDir.clear();
  nTotalRows = 0;
  nLinesPerFile = kDefaultLinesPerFile;
  nTotalColumns = 0;
  bSaveSplit = false;
  bSaveRange = false;
  bCsv = false;
  bColumnRange = false;
  bAdvanceReport = false;
  bSeparateTimestamp = false;
  bShowColumnSelect = true;
  bShowRowRange = true;
  nShowMask = kAdvanceReport | kSeparateTimestamp | kDurationNs;
  nCheckMask = kAdvanceReport | kSeparateTimestamp | kTimestampInfo;
  pCursorValid = nullptr;
  nRangeMode = kRangeByRows;
  nRangeFrom = -1;
  nRangeTo = -1;
  nColumnFrom = -1;
  nColumnTo = -1;
  bHtmlAllowed = false;
  nFileType = 0;
  bWholeWaveform = false;
  bUserSettings = false;
  bAddUserImage = false;
  bOpenHtmlReport = false;
  strUserImage.clear();
  strUserSettingsFile.clear();
  strUserText.clear();
  strReportTitle = QStringLiteral("Power Sequence Report");
  bLimitSize = false;
  nLimitSize = 64;
  bNoHeader = false;
  WaveformOption.SetDefault();
  WaveformOption.bTestItems = false;
  WaveformOption.bDefaultTestItem = false;
  WaveformOption.bReserved2 = false;
  WaveformOption.TestItems.clear();
}
