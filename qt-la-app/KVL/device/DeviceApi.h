#pragma once

#include <cstdint>

class QLibrary;

// The table of the 123 entry points of the device run library
// (libZqLARunWL64.so), bound by name in a fixed order when the library is
// loaded, and thin forwarders named after the exports that the rest of the
// program calls. Every other part of the program reaches the analyzer only
// through this table. A null entry means the library lacks the export: a
// forwarder then returns the zero value of its result (CheckID: true). The
// hot capture and read-back forwarders test the entry too: one compare
// costs nothing beside a USB transfer and turns a call on an unbound table
// into a failure instead of a crash.
class DeviceApi {
 public:
  // Log callback the library writes through: level, zero-terminated text,
  // call-site number.
  using SystemLogCallback = void (*)(uint32_t level, const char* text, uint32_t line);

  static constexpr int kEntryCount = 123;

  struct Table {
    void (*paViewerMode)(int32_t flag) = nullptr;
    intptr_t (*paInit)() = nullptr;
    intptr_t (*paInitExt)(uint64_t windowHandle) = nullptr;
    intptr_t (*paClose)() = nullptr;
    int32_t (*paDevQueryCnt)() = nullptr;
    int64_t (*paDevQueryCntReChk)() = nullptr;
    int64_t (*paDevQueryID)() = nullptr;
    bool (*paDevGetModelInfo)(int32_t device, int32_t item, void* out, int32_t family) = nullptr;
    bool (*paIsDevUsed)(int32_t slot) = nullptr;
    bool (*paConnectDev)(int32_t slot, int32_t device, int32_t family) = nullptr;
    bool (*paConnectDevLA)(int32_t slot, int32_t device, int32_t family) = nullptr;
    bool (*paDisConnectDev)(int32_t slot, bool flag) = nullptr;
    int32_t (*paIsConnectDev)(int32_t slot) = nullptr;
    bool (*paGetInfo)(int32_t slot, int32_t item, void* buffer) = nullptr;
    bool (*paSetInfo)(int32_t slot, int32_t item, void* value) = nullptr;
    bool (*paSelectProtocol)(int32_t slot, uint32_t id) = nullptr;
    bool (*paSelectProtocolEx)(int32_t slot, uint32_t id, uint64_t rate, bool option) = nullptr;
    bool (*paSelectProtocolOC)(int32_t slot, uint32_t id, uint64_t rate, bool option, bool storage) = nullptr;
    bool (*paEnableDL_FW)(bool enable) = nullptr;
    bool (*paRun)(int32_t slot) = nullptr;
    bool (*paStop)(int32_t slot) = nullptr;
    int32_t (*paRead)(int32_t slot, uint32_t* buffer, int32_t bytes) = nullptr;
    bool (*paSendCmd)(int32_t slot, int32_t type, void* data, int32_t length) = nullptr;
    int32_t (*paQueryDemoModel)(int32_t row, char* name, int32_t family) = nullptr;
    bool (*paSetDemoModel)(int32_t slot, int32_t model, int32_t family) = nullptr;
    bool (*paSetSampleRate)(int32_t slot, uint64_t rate) = nullptr;
    bool (*paSetDSOSampleRate)(int32_t slot, uint64_t rate) = nullptr;
    bool (*paSetTrigIn)(int32_t slot, bool enable) = nullptr;
    bool (*paSetAutoRef)(int32_t slot, int32_t value) = nullptr;
    bool (*paEnableLAMode)(int32_t slot, bool enable) = nullptr;
    bool (*paEnablePureLAMode)(int32_t slot, bool enable) = nullptr;
    bool (*paEnableNoPAMode)(int32_t slot, bool enable) = nullptr;
    bool (*paEnableCompress)(int32_t slot, bool enable) = nullptr;
    bool (*paSetTimeOutValue)(int32_t slot, int32_t value) = nullptr;
    bool (*paSetBlockSize)(int32_t slot, int32_t size) = nullptr;
    bool (*laGetStatus)(int32_t slot, int32_t* status) = nullptr;
    int32_t (*laRead)(int32_t slot, uint32_t* buffer, int32_t bytes) = nullptr;
    int32_t (*laReadSRAM)(int32_t slot, uint32_t* buffer, int32_t bytes) = nullptr;
    int32_t (*laReadFWInfo)(int32_t slot, void* buffer, int32_t size) = nullptr;
    bool (*laSetTrigPos)(int32_t slot, int32_t memoryMiB, uint32_t preTriggerPercent) = nullptr;
    bool (*laSetTrigPosEx)(int32_t slot, uint64_t memoryMiB, uint64_t preTriggerPercent) = nullptr;
    bool (*laRun)(int32_t slot) = nullptr;
    bool (*laStop)(int32_t slot) = nullptr;
    bool (*laStopEx)(int32_t slot, bool stopTrigger, bool stopStream) = nullptr;
    bool (*laSetTrigState)(int32_t slot, int32_t state) = nullptr;
    bool (*laEnableForceTrig)(int32_t slot) = nullptr;
    bool (*laReadEEPAnalogCabInfo)(int32_t slot, void* buffer, int32_t size) = nullptr;
    bool (*laReadEEPMS3KCabInfo)(int32_t slot, void* buffer, int32_t size) = nullptr;
    bool (*laGetChActivity)(int32_t slot, void* buffer, int32_t channels) = nullptr;
    bool (*paInitReadQueue)(int32_t slot, int32_t sizeKiB, int32_t unused) = nullptr;
    void (*paCloseReadQueue)(int32_t slot) = nullptr;
    void (*paPauseReadQueue)(int32_t slot, bool pause) = nullptr;
    bool (*paReadQueueData)(int32_t slot, uint32_t** data, int32_t* length) = nullptr;
    int32_t (*paReadQueueDataCnt)(int32_t slot) = nullptr;
    void (*paReadQueueClear)(int32_t slot) = nullptr;
    bool (*paSetLAThreshold)(int32_t slot, int32_t millivolts) = nullptr;
    bool (*paSetLAThresholdEx)(int32_t slot, int32_t millivolts, uint32_t pod) = nullptr;
    bool (*paSetI2CThreshold)(int32_t slot, int32_t millivolts) = nullptr;
    bool (*paEnableExtPin)(int32_t slot, bool enable) = nullptr;
    bool (*paSelectExtPin)(int32_t slot, uint32_t pin) = nullptr;
    bool (*paSetChMask)(int32_t slot, uint64_t mask) = nullptr;
    bool (*paSetChMaskLo)(int32_t slot, uint64_t mask) = nullptr;
    bool (*paSetChMaskHi)(int32_t slot, uint64_t mask) = nullptr;
    bool (*paSetPassCnt)(int32_t slot, uint32_t count) = nullptr;
    bool (*paSetStateMode)(int32_t slot, bool clock, bool edge) = nullptr;
    bool (*paSetStateModeEx)(int32_t slot, bool clock, uint64_t value) = nullptr;
    bool (*paSetChWidth)(int32_t slot, int32_t width) = nullptr;
    bool (*paSetDDRParam)(int32_t slot, uint32_t item, uint64_t value) = nullptr;
    bool (*paSetGTXParam)(int32_t slot, uint32_t item, uint64_t value) = nullptr;
    uint64_t (*paReadThread)(int32_t slot, void* buffer, uint64_t bytes, bool minimalPreTrigger,
                             int32_t preTriggerPercent) = nullptr;
    int32_t (*paReadThreadStatus)(int32_t slot, uint64_t* keptBytes) = nullptr;
    uint64_t (*paReadThreadInfo)(int32_t slot, uint64_t* start, uint64_t* write, uint64_t* trigger) = nullptr;
    bool (*paSetReadDatUnit)(int32_t slot, int32_t unit) = nullptr;
    void (*SetLang)(int32_t language) = nullptr;
    bool (*paSetWatchDog)(int32_t slot, int32_t value) = nullptr;
    bool (*paTuningParam)(int32_t slot, int32_t item, uint64_t value) = nullptr;
    bool (*paSetVoltDetect)(int32_t slot, bool enable) = nullptr;
    bool (*paSetFreqOut)(int32_t slot, bool enable) = nullptr;
    bool (*paSetTrigOutBehavior)(int32_t slot, bool level, uint32_t value) = nullptr;
    bool (*paSetGlitchFilter)(int32_t slot, uint64_t mask, int32_t a, int32_t b) = nullptr;
    bool (*paSetSchmittEnable)(int32_t slot, bool enable) = nullptr;
    bool (*paSetTrigDelay)(int32_t slot, uint32_t delay) = nullptr;
    bool (*paSetChannelDeskew)(int32_t slot, uint64_t channel, uint32_t delay) = nullptr;
    int64_t (*paSystemInfo)() = nullptr;
    int64_t (*paSetUSBSuspend)() = nullptr;
    bool (*paWrite)(int32_t slot, int32_t* words, int32_t count) = nullptr;
    bool (*paSetSelI2CPort)(int32_t slot, bool port) = nullptr;
    void (*paSetMSOWorkMode)(int32_t slot, int32_t mode) = nullptr;
    bool (*laLogInit)(int32_t slot) = nullptr;
    bool (*laLogClose)(int32_t slot) = nullptr;
    bool (*laLogStart)(int32_t slot, const char* folder, const void* parameters, int32_t length, char* path,
                       int32_t pathSize, uint64_t splitSize) = nullptr;
    bool (*laLogStop)(int32_t slot) = nullptr;
    bool (*laLogCancel)(int32_t slot) = nullptr;
    bool (*laLogGetDiskInfo)(int32_t slot, int32_t drive, int32_t* totalMiB, int32_t* freeMiB) = nullptr;
    int32_t (*laLogGetInfo)(int32_t slot, void* header) = nullptr;
    int32_t (*laLogGetError)(int32_t slot) = nullptr;
    bool (*laLogReadFile)(const char* path) = nullptr;
    int32_t (*laLogReadHeader)(void* header, int32_t size) = nullptr;
    int32_t (*laLogReadUserParam)(void* buffer, int32_t size) = nullptr;
    int32_t (*laLogReadData)(void* buffer, int32_t bytes) = nullptr;
    int64_t (*laLogSplitFile)(const char* source, const char* target, int32_t section) = nullptr;
    bool (*laLogSplitFileInfo)(const char* path, int32_t section, void* out) = nullptr;
    bool (*laLogSplitFileRead)(const char* path, int32_t section, void* out, int32_t bytes) = nullptr;
    bool (*laLogSetSplitBaseSize)(int32_t size) = nullptr;
    int32_t (*laLogIsCorrupted)(const char* path) = nullptr;
    bool (*laLogRepair)(const char* path) = nullptr;
    int32_t (*laLogRepairErrMsg)(char* text, int32_t size) = nullptr;
    bool (*CheckID)(uint32_t id) = nullptr;
    bool (*Px_Init)(int32_t slot) = nullptr;
    bool (*Px_Close)(int32_t slot) = nullptr;
    int32_t (*Px_Read)(int32_t slot, int32_t kind, uint32_t* buffer, int32_t size,
                       uint32_t* serial) = nullptr;
    int32_t (*Px_Write)(int32_t slot, uint32_t* command, int32_t size, uint32_t* serial) = nullptr;
    bool (*Px_SendCommand)() = nullptr;
    bool (*Px_SendMessage)() = nullptr;
    int32_t (*pxDisableEvent)() = nullptr;
    int32_t (*pxEnableEvent)() = nullptr;
    int32_t (*pxWaitOnEvent)(int32_t slot, uint32_t topic, int32_t timeout, int32_t* out) = nullptr;
    int32_t (*Px_DequeueEvent)(int32_t slot, uint64_t a, uint64_t b, uint64_t c, int32_t d) = nullptr;
    bool (*pxSelectLaSlot)(int32_t slot, bool select) = nullptr;
    bool (*pxEnableSSD)(int32_t slot, bool enable) = nullptr;
    void (*paSetSystemLogCallback)(SystemLogCallback callback) = nullptr;
    bool (*Init)(int32_t familyType) = nullptr;
    bool (*Close)() = nullptr;
  };

  static Table table;

  // The export names in binding order.
  static const char* const kEntryNames[kEntryCount];
  // The entry of binding position i as an untyped pointer (null when unbound).
  static void* Entry(int i);

  // Resolves the entries in binding order; Init and Close only for the
  // primary library (null with the fallback).
  static void Bind(QLibrary& library, bool primary);
  // Sets every entry to null.
  static void Clear();

  // Forwarders.
  static bool paIsDevUsed(int32_t slot);
  static int32_t paIsConnectDev(int32_t slot);
  static bool paGetInfo(int32_t slot, int32_t item, void* buffer);
  static bool paSetInfo(int32_t slot, int32_t item, void* value);
  static bool paEnableDL_FW(bool enable);
  static bool paRun(int32_t slot);
  static bool paStop(int32_t slot);
  static bool paSendCmd(int32_t slot, int32_t type, void* data, int32_t length);
  static bool paSetSampleRate(int32_t slot, uint64_t rate);
  static bool paSetTrigIn(int32_t slot, bool enable);
  static bool paSetAutoRef(int32_t slot, int32_t value);
  static bool paEnableLAMode(int32_t slot, bool enable);
  static bool paEnablePureLAMode(int32_t slot, bool enable);
  static bool paEnableNoPAMode(int32_t slot, bool enable);
  static bool paSetTimeOutValue(int32_t slot, int32_t value);
  static bool paSetBlockSize(int32_t slot, int32_t size);
  static int32_t laRead(int32_t slot, uint32_t* buffer, int32_t bytes);
  static int32_t laReadFWInfo(int32_t slot, void* buffer, int32_t size);
  static bool laSetTrigPos(int32_t slot, int32_t memoryMiB, uint32_t preTriggerPercent);
  static bool laRun(int32_t slot);
  static bool laStop(int32_t slot);
  static bool laSetTrigState(int32_t slot, int32_t state);
  static bool laGetChActivity(int32_t slot, void* buffer, int32_t channels);
  static bool paInitReadQueue(int32_t slot, int32_t sizeKiB, int32_t unused);
  static void paCloseReadQueue(int32_t slot);
  static void paPauseReadQueue(int32_t slot, bool pause);
  static bool paReadQueueData(int32_t slot, uint32_t** data, int32_t* length);
  static int32_t paReadQueueDataCnt(int32_t slot);
  static bool paSetLAThresholdEx(int32_t slot, int32_t millivolts, uint32_t pod);
  static bool paEnableExtPin(int32_t slot, bool enable);
  static bool paSetChMaskLo(int32_t slot, uint64_t mask);
  static bool paSetChMaskHi(int32_t slot, uint64_t mask);
  static bool paSetPassCnt(int32_t slot, uint32_t count);
  static bool paSetStateMode(int32_t slot, bool clock, bool edge);
  static bool paSetStateModeEx(int32_t slot, bool clock, uint64_t value);
  static bool paSetChWidth(int32_t slot, int32_t width);
  static bool paSetDDRParam(int32_t slot, uint32_t item, uint64_t value);
  static uint64_t paReadThread(int32_t slot, void* buffer, uint64_t bytes, bool minimalPreTrigger,
                               int32_t preTriggerPercent);
  static int32_t paReadThreadStatus(int32_t slot, uint64_t* keptBytes);
  static uint64_t paReadThreadInfo(int32_t slot, uint64_t* start, uint64_t* write, uint64_t* trigger);
  static void SetLang(int32_t language);
  static bool paSetWatchDog(int32_t slot, int32_t value);
  static bool paTuningParam(int32_t slot, int32_t item, uint64_t value);
  static bool paSetVoltDetect(int32_t slot, bool enable);
  static bool paSetFreqOut(int32_t slot, bool enable);
  static bool paSetTrigOutBehavior(int32_t slot, bool level, uint32_t value);
  static bool paSetGlitchFilter(int32_t slot, uint64_t mask, int32_t a, int32_t b);
  static bool paSetSchmittEnable(int32_t slot, bool enable);
  static bool paSetTrigDelay(int32_t slot, uint32_t delay);
  static bool paSetChannelDeskew(int32_t slot, uint64_t channel, uint32_t delay);
  static bool laLogInit(int32_t slot);
  static bool laLogClose(int32_t slot);
  static bool laLogStart(int32_t slot, const char* folder, const void* parameters, int32_t length, char* path,
                         int32_t pathSize, uint64_t splitSize);
  static bool laLogStop(int32_t slot);
  static bool laLogCancel(int32_t slot);
  static int32_t laLogGetInfo(int32_t slot, void* header);
  static int32_t laLogGetError(int32_t slot);
  static bool laLogReadFile(const char* path);
  static int32_t laLogReadHeader(void* header, int32_t size);
  static int32_t laLogReadUserParam(void* buffer, int32_t size);
  static int32_t laLogReadData(void* buffer, int32_t bytes);
  static int64_t laLogSplitFile(const char* source, const char* target, int32_t section);
  static bool laLogSplitFileInfo(const char* path, int32_t section, void* out);
  static bool laLogSplitFileRead(const char* path, int32_t section, void* out, int32_t bytes);
  static bool laLogSetSplitBaseSize(int32_t size);
  static int32_t laLogIsCorrupted(const char* path);
  static bool laLogRepair(const char* path);
  static int32_t laLogRepairErrMsg(char* text, int32_t size);
  static bool CheckID(uint32_t id);
};
