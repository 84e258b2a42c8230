#pragma once

#include <cstdint>

// The entry points of the device run library libZqLARunWL64.so, each
// written once. The run library's header declares its exports from these
// lists; QRX builds its binding table, the export names it binds, and the
// forwarders from them, so a name added here reaches all four.
//
// ZQLARUN_BOUND_ENTRIES(X) lists the names QRX binds, in binding order:
//   X(kind, result type, name, (parameters), (arguments), missing)
// kind: Bound (exported, bound from either library), Primary (exported,
// bound only from the primary library: Init, Close) or HostOnly (bound when
// a library has it; this run library does not export it). missing: what a
// forwarder returns when the library lacks the entry.
//
// ZQLARUN_UNBOUND_EXPORTS(X) lists the names the run library exports for
// other hosts that QRX never binds: X(result type, name, (parameters)).

// The one log sink of the device libraries: level, zero-terminated text,
// call-site number.
typedef void (*SystemLogCallback)(uint32_t level, const char* text, uint32_t callSite);

// clang-format off
#define ZQLARUN_BOUND_ENTRIES(X) \
  X(Bound, void, paViewerMode, (int32_t flag), (flag), void()) \
  X(Bound, intptr_t, paInit, (), (), 0) \
  X(Bound, intptr_t, paInitExt, (uint64_t windowHandle), (windowHandle), 0) \
  X(Bound, intptr_t, paClose, (), (), 0) \
  X(Bound, int32_t, paDevQueryCnt, (), (), 0) \
  X(Bound, int64_t, paDevQueryCntReChk, (), (), 0) \
  X(Bound, int64_t, paDevQueryID, (), (), 0) \
  X(Bound, bool, paDevGetModelInfo, (int32_t device, int32_t item, void* out, int32_t family), (device, item, out, family), false) \
  X(Bound, bool, paIsDevUsed, (int32_t slot), (slot), false) \
  X(Bound, bool, paConnectDev, (int32_t slot, int32_t device, int32_t family), (slot, device, family), false) \
  X(Bound, bool, paConnectDevLA, (int32_t slot, int32_t device, int32_t family), (slot, device, family), false) \
  X(Bound, bool, paDisConnectDev, (int32_t slot, bool flag), (slot, flag), false) \
  X(Bound, int32_t, paIsConnectDev, (int32_t slot), (slot), 0) \
  X(Bound, bool, paGetInfo, (int32_t slot, int32_t item, void* buffer), (slot, item, buffer), false) \
  X(Bound, bool, paSetInfo, (int32_t slot, int32_t item, void* value), (slot, item, value), false) \
  X(Bound, bool, paSelectProtocol, (int32_t slot, uint32_t id), (slot, id), false) \
  X(Bound, bool, paSelectProtocolEx, (int32_t slot, uint32_t id, uint64_t rate, bool option), (slot, id, rate, option), false) \
  X(Bound, bool, paSelectProtocolOC, (int32_t slot, uint32_t id, uint64_t rate, bool option, bool storage), (slot, id, rate, option, storage), false) \
  X(Bound, bool, paEnableDL_FW, (bool enable), (enable), false) \
  X(Bound, bool, paRun, (int32_t slot), (slot), false) \
  X(Bound, bool, paStop, (int32_t slot), (slot), false) \
  X(Bound, int32_t, paRead, (int32_t slot, uint32_t* buffer, int32_t bytes), (slot, buffer, bytes), 0) \
  X(Bound, bool, paSendCmd, (int32_t slot, int32_t type, void* data, int32_t length), (slot, type, data, length), false) \
  X(Bound, int32_t, paQueryDemoModel, (int32_t row, char* name, int32_t family), (row, name, family), 0) \
  X(Bound, bool, paSetDemoModel, (int32_t slot, int32_t model, int32_t family), (slot, model, family), false) \
  X(Bound, bool, paSetSampleRate, (int32_t slot, uint64_t rate), (slot, rate), false) \
  X(Bound, bool, paSetDSOSampleRate, (int32_t slot, uint64_t rate), (slot, rate), false) \
  X(Bound, bool, paSetTrigIn, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paSetAutoRef, (int32_t slot, int32_t value), (slot, value), false) \
  X(Bound, bool, paEnableLAMode, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paEnablePureLAMode, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paEnableNoPAMode, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paEnableCompress, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paSetTimeOutValue, (int32_t slot, int32_t value), (slot, value), false) \
  X(Bound, bool, paSetBlockSize, (int32_t slot, int32_t size), (slot, size), false) \
  X(Bound, bool, laGetStatus, (int32_t slot, int32_t* status), (slot, status), false) \
  X(Bound, int32_t, laRead, (int32_t slot, uint32_t* buffer, int32_t bytes), (slot, buffer, bytes), 0) \
  X(Bound, int32_t, laReadSRAM, (int32_t slot, uint32_t* buffer, int32_t bytes), (slot, buffer, bytes), 0) \
  X(Bound, int32_t, laReadFWInfo, (int32_t slot, void* buffer, int32_t size), (slot, buffer, size), 0) \
  X(Bound, bool, laSetTrigPos, (int32_t slot, int32_t memoryMiB, uint32_t preTriggerPercent), (slot, memoryMiB, preTriggerPercent), false) \
  X(Bound, bool, laSetTrigPosEx, (int32_t slot, uint64_t memoryMiB, uint64_t preTriggerPercent), (slot, memoryMiB, preTriggerPercent), false) \
  X(Bound, bool, laRun, (int32_t slot), (slot), false) \
  X(Bound, bool, laStop, (int32_t slot), (slot), false) \
  X(Bound, bool, laStopEx, (int32_t slot, bool stopTrigger, bool stopStream), (slot, stopTrigger, stopStream), false) \
  X(Bound, bool, laSetTrigState, (int32_t slot, int32_t state), (slot, state), false) \
  X(Bound, bool, laEnableForceTrig, (int32_t slot), (slot), false) \
  X(Bound, bool, laReadEEPAnalogCabInfo, (int32_t slot, void* buffer, int32_t size), (slot, buffer, size), false) \
  X(Bound, bool, laReadEEPMS3KCabInfo, (int32_t slot, void* buffer, int32_t size), (slot, buffer, size), false) \
  X(Bound, bool, laGetChActivity, (int32_t slot, void* buffer, int32_t channels), (slot, buffer, channels), false) \
  X(Bound, bool, paInitReadQueue, (int32_t slot, int32_t sizeKiB, int32_t unused), (slot, sizeKiB, unused), false) \
  X(Bound, void, paCloseReadQueue, (int32_t slot), (slot), void()) \
  X(Bound, void, paPauseReadQueue, (int32_t slot, bool pause), (slot, pause), void()) \
  X(Bound, bool, paReadQueueData, (int32_t slot, uint32_t** data, int32_t* length), (slot, data, length), false) \
  X(Bound, int32_t, paReadQueueDataCnt, (int32_t slot), (slot), 0) \
  X(Bound, void, paReadQueueClear, (int32_t slot), (slot), void()) \
  X(Bound, bool, paSetLAThreshold, (int32_t slot, int32_t millivolts), (slot, millivolts), false) \
  X(Bound, bool, paSetLAThresholdEx, (int32_t slot, int32_t millivolts, uint32_t pod), (slot, millivolts, pod), false) \
  X(Bound, bool, paSetI2CThreshold, (int32_t slot, int32_t millivolts), (slot, millivolts), false) \
  X(Bound, bool, paEnableExtPin, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paSelectExtPin, (int32_t slot, uint32_t pin), (slot, pin), false) \
  X(Bound, bool, paSetChMask, (int32_t slot, uint64_t mask), (slot, mask), false) \
  X(Bound, bool, paSetChMaskLo, (int32_t slot, uint64_t mask), (slot, mask), false) \
  X(Bound, bool, paSetChMaskHi, (int32_t slot, uint64_t mask), (slot, mask), false) \
  X(Bound, bool, paSetPassCnt, (int32_t slot, uint32_t count), (slot, count), false) \
  X(Bound, bool, paSetStateMode, (int32_t slot, bool clock, bool edge), (slot, clock, edge), false) \
  X(Bound, bool, paSetStateModeEx, (int32_t slot, bool clock, uint64_t value), (slot, clock, value), false) \
  X(Bound, bool, paSetChWidth, (int32_t slot, int32_t width), (slot, width), false) \
  X(Bound, bool, paSetDDRParam, (int32_t slot, uint32_t item, uint64_t value), (slot, item, value), false) \
  X(Bound, bool, paSetGTXParam, (int32_t slot, uint32_t item, uint64_t value), (slot, item, value), false) \
  X(Bound, uint64_t, paReadThread, (int32_t slot, void* buffer, uint64_t bytes, bool minimalPreTrigger, int32_t preTriggerPercent), (slot, buffer, bytes, minimalPreTrigger, preTriggerPercent), 0) \
  X(Bound, int32_t, paReadThreadStatus, (int32_t slot, uint64_t* keptBytes), (slot, keptBytes), 0) \
  X(Bound, uint64_t, paReadThreadInfo, (int32_t slot, uint64_t* start, uint64_t* write, uint64_t* trigger), (slot, start, write, trigger), 0) \
  X(Bound, bool, paSetReadDatUnit, (int32_t slot, int32_t unit), (slot, unit), false) \
  X(Bound, void, SetLang, (int32_t language), (language), void()) \
  X(Bound, bool, paSetWatchDog, (int32_t slot, int32_t value), (slot, value), false) \
  X(Bound, bool, paTuningParam, (int32_t slot, int32_t item, uint64_t value), (slot, item, value), false) \
  X(Bound, bool, paSetVoltDetect, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paSetFreqOut, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paSetTrigOutBehavior, (int32_t slot, bool level, uint32_t value), (slot, level, value), false) \
  X(Bound, bool, paSetGlitchFilter, (int32_t slot, uint64_t mask, int32_t a, int32_t b), (slot, mask, a, b), false) \
  X(Bound, bool, paSetSchmittEnable, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, bool, paSetTrigDelay, (int32_t slot, uint32_t delay), (slot, delay), false) \
  X(Bound, bool, paSetChannelDeskew, (int32_t slot, uint64_t channel, uint32_t delay), (slot, channel, delay), false) \
  X(Bound, int64_t, paSystemInfo, (), (), 0) \
  X(Bound, int64_t, paSetUSBSuspend, (), (), 0) \
  X(Bound, bool, paWrite, (int32_t slot, int32_t* words, int32_t count), (slot, words, count), false) \
  X(Bound, bool, paSetSelI2CPort, (int32_t slot, bool port), (slot, port), false) \
  X(Bound, void, paSetMSOWorkMode, (int32_t slot, int32_t mode), (slot, mode), void()) \
  X(Bound, bool, laLogInit, (int32_t slot), (slot), false) \
  X(Bound, bool, laLogClose, (int32_t slot), (slot), false) \
  X(Bound, bool, laLogStart, (int32_t slot, const char* folder, const void* parameters, int32_t length, char* path, int32_t pathSize, uint64_t splitSize), (slot, folder, parameters, length, path, pathSize, splitSize), false) \
  X(Bound, bool, laLogStop, (int32_t slot), (slot), false) \
  X(Bound, bool, laLogCancel, (int32_t slot), (slot), false) \
  X(Bound, bool, laLogGetDiskInfo, (int32_t slot, int32_t drive, int32_t* totalMiB, int32_t* freeMiB), (slot, drive, totalMiB, freeMiB), false) \
  X(Bound, int32_t, laLogGetInfo, (int32_t slot, void* header), (slot, header), 0) \
  X(Bound, int32_t, laLogGetError, (int32_t slot), (slot), 0) \
  X(Bound, bool, laLogReadFile, (const char* path), (path), false) \
  X(Bound, int32_t, laLogReadHeader, (void* header, int32_t size), (header, size), 0) \
  X(Bound, int32_t, laLogReadUserParam, (void* buffer, int32_t size), (buffer, size), 0) \
  X(Bound, int32_t, laLogReadData, (void* buffer, int32_t bytes), (buffer, bytes), 0) \
  X(Bound, int64_t, laLogSplitFile, (const char* source, const char* target, int32_t section), (source, target, section), 0) \
  X(Bound, bool, laLogSplitFileInfo, (const char* path, int32_t section, void* out), (path, section, out), false) \
  X(Bound, bool, laLogSplitFileRead, (const char* path, int32_t section, void* out, int32_t bytes), (path, section, out, bytes), false) \
  X(Bound, bool, laLogSetSplitBaseSize, (int32_t size), (size), false) \
  X(HostOnly, bool, laLogIsCorrupted, (const char* path, int32_t* code), (path, code), false) \
  X(HostOnly, bool, laLogRepair, (const char* source, const char* target, int32_t* errorCode, double* progress), (source, target, errorCode, progress), false) \
  X(HostOnly, void, laLogRepairErrMsg, (int32_t* errorCode, char* buffer, int32_t* size), (errorCode, buffer, size), void()) \
  X(Bound, bool, CheckID, (uint32_t id), (id), true) \
  X(Bound, bool, Px_Init, (int32_t slot), (slot), false) \
  X(Bound, bool, Px_Close, (int32_t slot), (slot), false) \
  X(Bound, int32_t, Px_Read, (int32_t slot, int32_t kind, uint32_t* buffer, int32_t size, uint32_t* serial), (slot, kind, buffer, size, serial), 0) \
  X(Bound, int32_t, Px_Write, (int32_t slot, uint32_t* command, int32_t size, uint32_t* serial), (slot, command, size, serial), 0) \
  X(Bound, bool, Px_SendCommand, (), (), false) \
  X(Bound, bool, Px_SendMessage, (), (), false) \
  X(Bound, int32_t, pxDisableEvent, (), (), 0) \
  X(Bound, int32_t, pxEnableEvent, (), (), 0) \
  X(Bound, int32_t, pxWaitOnEvent, (int32_t slot, uint32_t topic, int32_t timeout, int32_t* out), (slot, topic, timeout, out), 0) \
  X(Bound, int32_t, Px_DequeueEvent, (int32_t slot, uint64_t a, uint64_t b, uint64_t c, int32_t d), (slot, a, b, c, d), 0) \
  X(Bound, bool, pxSelectLaSlot, (int32_t slot, bool select), (slot, select), false) \
  X(Bound, bool, pxEnableSSD, (int32_t slot, bool enable), (slot, enable), false) \
  X(Bound, void, paSetSystemLogCallback, (SystemLogCallback callback), (callback), void()) \
  X(Primary, bool, Init, (int32_t familyType), (familyType), false) \
  X(Primary, bool, Close, (), (), false)

#define ZQLARUN_UNBOUND_EXPORTS(X) \
  X(bool, paDiagTest, ()) \
  X(void, SetFPGAMasterEnd, (int32_t slot)) \
  X(int64_t, DevClose, ()) \
  X(int64_t, DevFind, ()) \
  X(int64_t, DevFindExt, ()) \
  X(int64_t, DevSelect, ()) \
  X(int64_t, GetDevCnt, ()) \
  X(int64_t, GetDevHandle, ()) \
  X(int64_t, GetDevID, ()) \
  X(int64_t, GetDevPID, ()) \
  X(int64_t, GetDevSelect, ()) \
  X(int64_t, GetDevUSBType, ()) \
  X(int64_t, GetDevVID, ()) \
  X(int64_t, ReceiveData, ()) \
  X(bool, DevPowerOn, ()) \
  X(bool, LoadCtrlA, ()) \
  X(bool, LoadCtrlB, ()) \
  X(bool, RWCtrlB, ()) \
  X(bool, RWCtrlC, ()) \
  X(bool, SendCMD, ()) \
  X(bool, SendData, ()) \
  X(bool, SendParam, ()) \
  X(int32_t, SetProtocol, ()) \
  X(void, DevReset, ()) \
  X(void, DeviceConnect, ()) \
  X(void, DeviceDisconnect, ())
// clang-format on
