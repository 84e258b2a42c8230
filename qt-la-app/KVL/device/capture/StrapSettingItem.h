#pragma once

#include <QVariantList>
#include <QtGlobal>

// One typed item of a timing or hardware-strap setting that the LA page
// hands to the capture controller in one list. The item type doubles as
// the error code when the item is refused.
struct StrapSettingItem {
  enum Type : qint32 {
    SampleRate = 0,       // Hz, one 64-bit integer
    ChannelNumber = 1,    // channel mode
    RecordLength = 2,     // R; memory depth = R x 131072 bytes
    Thresholds = 3,       // PODs 0 to 3 in microvolts
    ChannelLabels = 4,    // pairs (channel number, label text)
    Trigger = 5,          // label text of the trigger channel and a condition code
    TimingCheck = 6,      // reported by the page
    TimeStamp = 7,        // transitional storage: non-zero = on
    Schmitt = 10,         // non-zero = on
    TriggerPosition = 11  // fraction; x 100 = percent
  };
  qint32 type = 0;
  // Values one record of the item needs.
  qint32 valuesPerRecord = 1;
  QVariantList values;
};
