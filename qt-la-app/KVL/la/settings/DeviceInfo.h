#pragma once
// The device information report and the probe services: which probe sits
// in each pod slot, its name, and whether the probes fit a protocol capture.
#include <QList>
#include <QString>
#include <cstdint>

#include "la/settings/DeviceInfoAccess.h"
#include "la/settings/ProbeCheckRecord.h"
#include "la/settings/ProbeInfoBlock.h"

constexpr int kNoDeviceSlot = 32;
constexpr uint32_t kFwInfoMarker = 0x96946217u;

QString ProbeTypeName(int code);
// The program's probe type of a device probe code; -1 = none.
int ProbeTypeOfDeviceCode(int deviceCode);
bool ReadProbeTypes(QList<int>* types, int slot, int connectionMode, ProbeInfoBlock* block,
                    DeviceInfoAccess& device);
QString DeviceInfoText(int slot, int connectionMode, const uint8_t* fwInfo, DeviceInfoAccess& device);
bool CheckProbes(ProbeCheckRecord* record, DeviceInfoAccess& device);
