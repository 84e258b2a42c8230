#pragma once

#include <QDateTime>
#include <cstdint>

#include "device/DeviceModelInfo.h"

// The program's small device manager between the bound device library and
// the pages: how many analyzers and demonstration models there are, their
// model records, the 32 device slots, the device family and the protocol
// selection with the family-specific renumbering of protocol ids. Every
// device call goes through DeviceApi. Runs on the GUI thread; connect,
// disconnect, protocol selection and the information read are also called
// from worker threads while the GUI thread waits.

constexpr int kDeviceSlotCount = 32;
// Slot index meaning "no slot" everywhere in the program.
constexpr uint32_t kNoDeviceSlot = 32;

extern uint8_t DeviceSlotInUse[kDeviceSlotCount];
// Model code of the first device the start-up pass found; -1 before.
extern int32_t DetectedModelCode;

// Counts attached analyzers (0 in viewer mode or without the entry) and
// stores the count.
int QueryDeviceCount();
int RealDeviceCount();
int DemoModelCount();
// Counts demonstration models of the current family and attached
// analyzers (whatever the viewer mode); returns the sum.
int QueryDeviceAndDemoCount();

// Fills the record of a device index (attached analyzers first, then the
// demonstration models). Does not clear the record.
bool GetDeviceModelInfo(int index, DeviceModelInfo* record, int family);
// Clears the record and fills it from the first index that answers; the
// result is the family (1 or 2) it answered under, -1 when none did.
int QueryFirstDeviceModel(int count, DeviceModelInfo* record);

// Takes the lowest free slot and connects the device (a negative index asks
// for a demonstration model of demoModel). On failure the slot is released
// and *slot becomes kNoDeviceSlot.
bool ConnectDeviceSlot(uint32_t* slot, int deviceIndex, int demoModel, int family);
bool DisconnectDeviceSlot(int slot, bool flag);

// Protocol ids as the current family's firmware numbers them.
uint32_t RenumberProtocolId(uint32_t id);
bool SelectDeviceProtocol(int slot, uint32_t id);
bool SelectDeviceProtocolEx(int slot, uint32_t id, uint64_t rate, bool flag);
bool SelectDeviceProtocolOC(int slot, uint32_t id, uint64_t rate, bool flag, uint8_t extra);

// Reads the 1024-byte firmware information block; true when it carries the
// valid marker (in either half).
bool ReadDeviceFwInfo(int slot, uint8_t* block);

// Seconds since 1970-01-01 00:00 UTC as local time.
QDateTime SecondsToLocalDateTime(int64_t seconds);

// Family and default protocol of a model code (first row of the family
// table whose minimum is not above it); false, nothing written, below 100.
bool LookupDeviceFamily(uint32_t modelCode, int* family, int* defaultProtocol);

// The start-up device pass: counts, detects the model and family, and
// connects, configures and disconnects every attached analyzer once.
void RunStartupDevicePass();
