#pragma once

#include <QList>
#include <QtGlobal>

// The limits the pages, the tool bar and the capture controller derive from
// the device library's information items. Slot-bound queries ask the
// library (DeviceApi::paGetInfo) and fall back to a usable default when it
// does not answer, so callers always get a number.

// Sample-rate factor: 1 below 200 MHz; 500 MHz -> 2, 1 GHz -> 4,
// 2 / 2.4 GHz -> 8, 4 / 4.8 GHz -> 16; any other rate -> 1.
int SampleRateFactor(quint64 sampleRate);
// Bits of trigger pattern each capture word carries for a trigger kind.
int TriggerPatternOverhead(int triggerKind);
bool IsBasicTriggerKind(int triggerKind);
bool IsModelGroup220(int modelCode);
bool IsModelGroup225(int modelCode);

int GetPodCount(int slot);
int GetPodWidth(int slot);
qint64 GetDeviceMemorySize(int slot);
qint64 GetMaxSampleRate(int slot);
int GetDeviceInfo13(int slot);
int QueryModelCode(int slot, int savedModelCode);
// The widest and narrowest channel count the device offers at a rate.
void GetSampleRateChannelLimits(int slot, int triggerKind, quint64 sampleRate, int* maxChannels,
                                int* minChannels);

// Upper bound of the capture word ladder in bits (256 until a device says
// otherwise).
void QueryMaxSampleWordBits(int slot);
int GetMaxSampleWordBits();
void SetMaxSampleWordBits(int bits);

// The channel widths a user can select; true when they are the half-memory
// widths of the two model groups (extra then receives 16 and 32).
bool BuildChannelWidthList(quint64 sampleRate, QList<int>* widths, int triggerKind, int channelLimit,
                           int modelCode, QList<int>* extra, bool stateMode);
int GetChannelWidthModeCode(quint64 sampleRate, int width, int triggerKind, int modelCode, bool flag);
int GetSampleWordBits(quint64 sampleRate, bool timeStampMode, int triggerKind, int modelCode, bool stateMode);
int ChannelCountAtSampleRate(quint64 sampleRate, bool enabled);
int ComputeBlockSizeExponent(quint64 sampleRate, int protocolId, int channelCount);
int ComputeCaptureBlockSize(quint64 sampleRate, int protocolId, int channelCount);

// The firmware ids of a device's capture list (first: items 1 and 2, else
// items 16 and 17) and of its trigger list (items 20 and 21), in the
// device's order; empty when the device does not answer.
QList<int> QueryFirmwareIdList(int slot, bool first);
QList<int> QueryFirmwareIdList2(int slot);

// Kinds 0-3 and 5-7 always; the others need their firmware id in the list.
bool IsTriggerTypeSupported(const QList<int>& firmwareIds, int triggerType);
