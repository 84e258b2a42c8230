#include "core/report/WAVEFORM_PIC_OPTION.h"

void WAVEFORM_PIC_OPTION::SetDefault() {
  bAllWaveform = false;
  bRefCenter = false;
  strRefCenterLabel = QStringLiteral("TriggerPosition");
  bTimeRange = false;
  bBeginGiven = false;
  bEndGiven = false;
  nBeginPs = 0;
  nEndPs = 0;
  bDrawSize = false;
  bHeightGiven = false;
  bWidthGiven = false;
  nHeight = 40;
  nWidth = 900;
  bShowLabels = false;
  ShowLabels.clear();
  ShowLabelFlags.clear();
  bDefaultLabel = false;
}
