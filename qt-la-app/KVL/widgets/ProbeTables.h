#pragma once

#include <QtGlobal>

// Device and probe lists: link speeds, oscilloscope vendors, storage probes
// and their default signal maps.

// Indexed by the USB speed code of a page's device status.
extern const char* const UsbSpeedNames[4];
// Mode name under which the probe channel count of the MII protocol is kept.
extern const char* const MiiModeName;
// Vendor text of a stacked oscilloscope, indexed 0..8 by the stored vendor number.
extern const char* const DsoVendorNames[9];
extern const char* const ProbeNames[5];
// Pictures of the probe types, same order as ProbeNames; ends with "".
extern const char* const ProbeImages[6];
// Choices of the storage-probe custom channel page.
extern const char* const ChannelSetChoices[3];
// Direction names of UHS-II and UFS records: 0 read, 1 write.
extern const char* const ReadWriteNames[2];
// Data arrangement pictures of the HyperBus trigger dialog.
extern const char* const HyperRamImages[2];

// One signal of a probe's default channel map.
struct ProbeSignalMap {
  const char* signal;
  quint16 channel;  // logic-analyzer channel; 255 = not connected
  quint16 index;
  quint16 reserved[2];
};
constexpr quint16 kProbeChannelNotConnected = 255;

// Both maps end with the entry whose signal is "".
extern const ProbeSignalMap EmmcProbeChannelMap[14];
extern const ProbeSignalMap SdProbeChannelMap[9];
