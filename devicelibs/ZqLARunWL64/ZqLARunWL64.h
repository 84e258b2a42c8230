#pragma once

#include <cstdint>

// Exported interface of the device run library libZqLARunWL64.so: 146 plain
// C functions. Slot exports take the host's slot (0 to 31) first and return
// their fixed failure value for a bad, free or controller-less slot. Nothing
// is thrown across the interface; memory passed in stays the caller's.
#define ZQLARUN_API extern "C" __attribute__((visibility("default")))

// The one log sink of the device libraries: level, zero-terminated text,
// call-site number.
typedef void (*SystemLogCallback)(uint32_t level, const char* text, uint32_t callSite);

// Lifecycle and global exports.
ZQLARUN_API bool Init(int32_t familyType);
ZQLARUN_API bool Close();
ZQLARUN_API intptr_t paInit();
ZQLARUN_API intptr_t paInitExt(uint64_t windowHandle);
ZQLARUN_API intptr_t paClose();
ZQLARUN_API void paViewerMode(int32_t flag);
ZQLARUN_API void paSetSystemLogCallback(SystemLogCallback callback);
ZQLARUN_API bool CheckID(uint32_t id);
ZQLARUN_API int32_t paDevQueryCnt();
ZQLARUN_API bool paIsDevUsed(int32_t slot);
ZQLARUN_API bool paEnableDL_FW(bool enable);
ZQLARUN_API bool pxEnableSSD(int32_t slot, bool enable);
ZQLARUN_API bool paDiagTest();

// Connection, demonstration models, model information, protocol selection.
ZQLARUN_API bool paConnectDev(int32_t slot, int32_t device, int32_t family);
ZQLARUN_API bool paConnectDevLA(int32_t slot, int32_t device, int32_t family);
ZQLARUN_API bool paDisConnectDev(int32_t slot, bool flag);
ZQLARUN_API bool paSetDemoModel(int32_t slot, int32_t model, int32_t family);
ZQLARUN_API int32_t paQueryDemoModel(int32_t row, char* name, int32_t family);
ZQLARUN_API bool paDevGetModelInfo(int32_t device, int32_t item, void* out, int32_t family);
ZQLARUN_API bool paSelectProtocol(int32_t slot, uint32_t id);
ZQLARUN_API bool paSelectProtocolEx(int32_t slot, uint32_t id, uint64_t rate, bool option);
ZQLARUN_API bool paSelectProtocolOC(int32_t slot, uint32_t id, uint64_t rate, bool option, bool storage);

// Capture control, raw data and device information.
ZQLARUN_API bool paRun(int32_t slot);
ZQLARUN_API bool paStop(int32_t slot);
ZQLARUN_API int32_t paRead(int32_t slot, uint32_t* buffer, int32_t bytes);
ZQLARUN_API bool paWrite(int32_t slot, int32_t* words, int32_t count);
ZQLARUN_API bool paSendCmd(int32_t slot, int32_t type, void* data, int32_t length);
ZQLARUN_API uint64_t paReadThread(int32_t slot, void* buffer, uint64_t bytes, bool minimalPreTrigger,
                                  int32_t preTriggerPercent);
ZQLARUN_API uint64_t paReadThreadInfo(int32_t slot, uint64_t* start, uint64_t* write, uint64_t* trigger);
ZQLARUN_API int32_t paReadThreadStatus(int32_t slot, uint64_t* keptBytes);
ZQLARUN_API bool paSetReadDatUnit(int32_t slot, int32_t unit);
ZQLARUN_API bool paSetTimeOutValue(int32_t slot, int32_t value);
ZQLARUN_API void paSetMSOWorkMode(int32_t slot, int32_t mode);
ZQLARUN_API void SetFPGAMasterEnd(int32_t slot);
ZQLARUN_API bool paGetInfo(int32_t slot, int32_t item, void* buffer);
ZQLARUN_API bool paSetInfo(int32_t slot, int32_t item, void* value);
ZQLARUN_API bool laGetChActivity(int32_t slot, void* buffer, int32_t channels);
ZQLARUN_API bool laReadEEPAnalogCabInfo(int32_t slot, void* buffer, int32_t size);
ZQLARUN_API bool laReadEEPMS3KCabInfo(int32_t slot, void* buffer, int32_t size);
ZQLARUN_API int32_t paIsConnectDev(int32_t slot);

// Protocol-analyzer read queue.
ZQLARUN_API bool paInitReadQueue(int32_t slot, int32_t sizeKiB, int32_t unused);
ZQLARUN_API bool paReadQueueData(int32_t slot, uint32_t** data, int32_t* length);
ZQLARUN_API int32_t paReadQueueDataCnt(int32_t slot);
ZQLARUN_API void paCloseReadQueue(int32_t slot);
ZQLARUN_API void paPauseReadQueue(int32_t slot, bool pause);
ZQLARUN_API void paReadQueueClear(int32_t slot);

// Packet-device channel (family 11).
ZQLARUN_API bool Px_Init(int32_t slot);
ZQLARUN_API bool Px_Close(int32_t slot);
ZQLARUN_API int32_t Px_Read(int32_t slot, int32_t kind, uint32_t* buffer, int32_t size, uint32_t* serial);
ZQLARUN_API int32_t Px_Write(int32_t slot, uint32_t* command, int32_t size, uint32_t* serial);
ZQLARUN_API int32_t Px_DequeueEvent(int32_t slot, uint64_t a, uint64_t b, uint64_t c, int32_t d);
ZQLARUN_API int32_t pxWaitOnEvent(int32_t slot, uint32_t topic, int32_t timeout, int32_t* out);
ZQLARUN_API bool pxSelectLaSlot(int32_t slot, bool select);

// Encoder setters.
ZQLARUN_API bool paEnableLAMode(int32_t slot, bool enable);
ZQLARUN_API bool paEnablePureLAMode(int32_t slot, bool enable);
ZQLARUN_API bool paEnableNoPAMode(int32_t slot, bool enable);
ZQLARUN_API bool paSetChMask(int32_t slot, uint64_t mask);
ZQLARUN_API bool paEnableExtPin(int32_t slot, bool enable);
ZQLARUN_API bool paSelectExtPin(int32_t slot, uint32_t pin);
ZQLARUN_API bool paSetTrigIn(int32_t slot, bool enable);
ZQLARUN_API bool paSetTrigOutBehavior(int32_t slot, bool level, uint32_t value);
ZQLARUN_API bool paSetPassCnt(int32_t slot, uint32_t count);
ZQLARUN_API bool paSetVoltDetect(int32_t slot, bool enable);
ZQLARUN_API bool paSetFreqOut(int32_t slot, bool enable);
ZQLARUN_API bool paSetChWidth(int32_t slot, int32_t width);
ZQLARUN_API bool paSetGlitchFilter(int32_t slot, uint64_t mask, int32_t a, int32_t b);
ZQLARUN_API bool paSetSchmittEnable(int32_t slot, bool enable);
ZQLARUN_API bool paSetTrigDelay(int32_t slot, uint32_t delay);
ZQLARUN_API bool paSetChannelDeskew(int32_t slot, uint64_t channel, uint32_t delay);
ZQLARUN_API bool paSetSelI2CPort(int32_t slot, bool port);
ZQLARUN_API bool paTuningParam(int32_t slot, int32_t item, uint64_t value);
ZQLARUN_API bool paSetStateMode(int32_t slot, bool clock, bool edge);
ZQLARUN_API bool paSetStateModeEx(int32_t slot, bool clock, uint64_t value);
ZQLARUN_API bool paSetDSOSampleRate(int32_t slot, uint64_t rate);
ZQLARUN_API bool paSetDDRParam(int32_t slot, uint32_t item, uint64_t value);
ZQLARUN_API bool paSetGTXParam(int32_t slot, uint32_t item, uint64_t value);

// Mixed exports (controller and encoder).
ZQLARUN_API bool paSetSampleRate(int32_t slot, uint64_t rate);
ZQLARUN_API bool paSetAutoRef(int32_t slot, int32_t value);
ZQLARUN_API bool paSetBlockSize(int32_t slot, int32_t size);
ZQLARUN_API bool paSetLAThreshold(int32_t slot, int32_t millivolts);
ZQLARUN_API bool paSetI2CThreshold(int32_t slot, int32_t millivolts);
ZQLARUN_API bool paSetLAThresholdEx(int32_t slot, int32_t millivolts, uint32_t pod);
ZQLARUN_API bool paSetChMaskLo(int32_t slot, uint64_t mask);
ZQLARUN_API bool paSetChMaskHi(int32_t slot, uint64_t mask);

// Logic-analyzer capture.
ZQLARUN_API bool laRun(int32_t slot);
ZQLARUN_API bool laStop(int32_t slot);
ZQLARUN_API bool laStopEx(int32_t slot, bool stopTrigger, bool stopStream);
ZQLARUN_API bool laGetStatus(int32_t slot, int32_t* status);
ZQLARUN_API int32_t laRead(int32_t slot, uint32_t* buffer, int32_t bytes);
ZQLARUN_API int32_t laReadSRAM(int32_t slot, uint32_t* buffer, int32_t bytes);
ZQLARUN_API int32_t laReadFWInfo(int32_t slot, void* buffer, int32_t size);
ZQLARUN_API bool laSetTrigPos(int32_t slot, int32_t memoryMiB, uint32_t preTriggerPercent);
ZQLARUN_API bool laSetTrigPosEx(int32_t slot, uint64_t memoryMiB, uint64_t preTriggerPercent);
ZQLARUN_API bool laSetTrigState(int32_t slot, int32_t state);
ZQLARUN_API bool laEnableForceTrig(int32_t slot);

// LA logger.
ZQLARUN_API bool laLogInit(int32_t slot);
ZQLARUN_API bool laLogClose(int32_t slot);
ZQLARUN_API bool laLogStart(int32_t slot, const char* folder, const void* parameters, int32_t length,
                            char* path, int32_t pathSize, uint64_t splitSize);
ZQLARUN_API bool laLogStop(int32_t slot);
ZQLARUN_API bool laLogCancel(int32_t slot);
ZQLARUN_API int32_t laLogGetInfo(int32_t slot, void* header);
ZQLARUN_API int32_t laLogGetError(int32_t slot);
ZQLARUN_API bool laLogGetDiskInfo(int32_t slot, int32_t drive, int32_t* totalMiB, int32_t* freeMiB);
ZQLARUN_API bool laLogReadFile(const char* path);
ZQLARUN_API int32_t laLogReadHeader(void* header, int32_t size);
ZQLARUN_API int32_t laLogReadUserParam(void* buffer, int32_t size);
ZQLARUN_API int32_t laLogReadData(void* buffer, int32_t bytes);
ZQLARUN_API bool laLogSetSplitBaseSize(int32_t size);
ZQLARUN_API int64_t laLogSplitFile(const char* source, const char* target, int32_t section);
ZQLARUN_API bool laLogSplitFileInfo(const char* path, int32_t section, void* out);
ZQLARUN_API bool laLogSplitFileRead(const char* path, int32_t section, void* out, int32_t bytes);

// Old names that no longer act: fixed results, arguments ignored.
ZQLARUN_API int64_t DevClose();
ZQLARUN_API int64_t DevFind();
ZQLARUN_API int64_t DevFindExt();
ZQLARUN_API int64_t DevSelect();
ZQLARUN_API int64_t GetDevCnt();
ZQLARUN_API int64_t GetDevHandle();
ZQLARUN_API int64_t GetDevID();
ZQLARUN_API int64_t GetDevPID();
ZQLARUN_API int64_t GetDevSelect();
ZQLARUN_API int64_t GetDevUSBType();
ZQLARUN_API int64_t GetDevVID();
ZQLARUN_API int64_t ReceiveData();
ZQLARUN_API int64_t paDevQueryCntReChk();
ZQLARUN_API int64_t paDevQueryID();
ZQLARUN_API int64_t paSetUSBSuspend();
ZQLARUN_API int64_t paSystemInfo();
ZQLARUN_API bool DevPowerOn();
ZQLARUN_API bool LoadCtrlA();
ZQLARUN_API bool LoadCtrlB();
ZQLARUN_API bool Px_SendCommand();
ZQLARUN_API bool Px_SendMessage();
ZQLARUN_API bool RWCtrlB();
ZQLARUN_API bool RWCtrlC();
ZQLARUN_API bool SendCMD();
ZQLARUN_API bool SendData();
ZQLARUN_API bool SendParam();
ZQLARUN_API bool paSetWatchDog(int32_t slot, int32_t value);
ZQLARUN_API bool paEnableCompress(int32_t slot, bool enable);
ZQLARUN_API int32_t SetProtocol();
ZQLARUN_API int32_t pxDisableEvent();
ZQLARUN_API int32_t pxEnableEvent();
ZQLARUN_API void DevReset();
ZQLARUN_API void DeviceConnect();
ZQLARUN_API void DeviceDisconnect();
ZQLARUN_API void SetLang(int32_t language);
