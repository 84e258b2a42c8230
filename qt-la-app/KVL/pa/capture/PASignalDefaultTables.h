#pragma once

#include <QString>
#include <QtGlobal>

// The fixed wiring of the storage-probe connectors: which LA channel carries
// which bus signal. A table runs until the row with the empty name.
struct PASignalDefaultRow {
  const char* name;
  quint16 channel;  // 255: not on the connector
  quint16 index;    // signal index of PASignalMap
};

extern const PASignalDefaultRow EmmcDefaultTable[];
extern const PASignalDefaultRow SdDefaultTable[];           // "SD 4 Probe", default of SD 3.0
extern const PASignalDefaultRow SdSecondaryDefaultTable[];  // "SD 3 Probe"

// Name of the first row with that signal index, or empty.
QString EmmcSignalName(int index);
QString SdSignalName(int index);
// The caption of the custom-wiring button of the channel widget.
QString CustomChannelText(bool emmc);
