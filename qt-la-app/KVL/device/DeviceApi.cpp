#include "device/DeviceApi.h"

#include <QLibrary>

DeviceApi::Table DeviceApi::table;

const char* const DeviceApi::kEntryNames[DeviceApi::kEntryCount] = {
    "paViewerMode",
    "paInit",
    "paInitExt",
    "paClose",
    "paDevQueryCnt",
    "paDevQueryCntReChk",
    "paDevQueryID",
    "paDevGetModelInfo",
    "paIsDevUsed",
    "paConnectDev",
    "paConnectDevLA",
    "paDisConnectDev",
    "paIsConnectDev",
    "paGetInfo",
    "paSetInfo",
    "paSelectProtocol",
    "paSelectProtocolEx",
    "paSelectProtocolOC",
    "paEnableDL_FW",
    "paRun",
    "paStop",
    "paRead",
    "paSendCmd",
    "paQueryDemoModel",
    "paSetDemoModel",
    "paSetSampleRate",
    "paSetDSOSampleRate",
    "paSetTrigIn",
    "paSetAutoRef",
    "paEnableLAMode",
    "paEnablePureLAMode",
    "paEnableNoPAMode",
    "paEnableCompress",
    "paSetTimeOutValue",
    "paSetBlockSize",
    "laGetStatus",
    "laRead",
    "laReadSRAM",
    "laReadFWInfo",
    "laSetTrigPos",
    "laSetTrigPosEx",
    "laRun",
    "laStop",
    "laStopEx",
    "laSetTrigState",
    "laEnableForceTrig",
    "laReadEEPAnalogCabInfo",
    "laReadEEPMS3KCabInfo",
    "laGetChActivity",
    "paInitReadQueue",
    "paCloseReadQueue",
    "paPauseReadQueue",
    "paReadQueueData",
    "paReadQueueDataCnt",
    "paReadQueueClear",
    "paSetLAThreshold",
    "paSetLAThresholdEx",
    "paSetI2CThreshold",
    "paEnableExtPin",
    "paSelectExtPin",
    "paSetChMask",
    "paSetChMaskLo",
    "paSetChMaskHi",
    "paSetPassCnt",
    "paSetStateMode",
    "paSetStateModeEx",
    "paSetChWidth",
    "paSetDDRParam",
    "paSetGTXParam",
    "paReadThread",
    "paReadThreadStatus",
    "paReadThreadInfo",
    "paSetReadDatUnit",
    "SetLang",
    "paSetWatchDog",
    "paTuningParam",
    "paSetVoltDetect",
    "paSetFreqOut",
    "paSetTrigOutBehavior",
    "paSetGlitchFilter",
    "paSetSchmittEnable",
    "paSetTrigDelay",
    "paSetChannelDeskew",
    "paSystemInfo",
    "paSetUSBSuspend",
    "paWrite",
    "paSetSelI2CPort",
    "paSetMSOWorkMode",
    "laLogInit",
    "laLogClose",
    "laLogStart",
    "laLogStop",
    "laLogCancel",
    "laLogGetDiskInfo",
    "laLogGetInfo",
    "laLogGetError",
    "laLogReadFile",
    "laLogReadHeader",
    "laLogReadUserParam",
    "laLogReadData",
    "laLogSplitFile",
    "laLogSplitFileInfo",
    "laLogSplitFileRead",
    "laLogSetSplitBaseSize",
    "laLogIsCorrupted",
    "laLogRepair",
    "laLogRepairErrMsg",
    "CheckID",
    "Px_Init",
    "Px_Close",
    "Px_Read",
    "Px_Write",
    "Px_SendCommand",
    "Px_SendMessage",
    "pxDisableEvent",
    "pxEnableEvent",
    "pxWaitOnEvent",
    "Px_DequeueEvent",
    "pxSelectLaSlot",
    "pxEnableSSD",
    "paSetSystemLogCallback",
    "Init",
    "Close",
};

namespace {

template <typename Fn>
void resolve(QLibrary& library, const char* name, Fn& entry) {
  entry = reinterpret_cast<Fn>(library.resolve(name));
}

// The entries in binding order, as untyped slots of the table.
template <typename Fn>
void* untyped(Fn entry) {
  return reinterpret_cast<void*>(entry);
}

}  // namespace

void DeviceApi::Bind(QLibrary& library, bool primary) {
  resolve(library, "paViewerMode", table.paViewerMode);
  resolve(library, "paInit", table.paInit);
  resolve(library, "paInitExt", table.paInitExt);
  resolve(library, "paClose", table.paClose);
  resolve(library, "paDevQueryCnt", table.paDevQueryCnt);
  resolve(library, "paDevQueryCntReChk", table.paDevQueryCntReChk);
  resolve(library, "paDevQueryID", table.paDevQueryID);
  resolve(library, "paDevGetModelInfo", table.paDevGetModelInfo);
  resolve(library, "paIsDevUsed", table.paIsDevUsed);
  resolve(library, "paConnectDev", table.paConnectDev);
  resolve(library, "paConnectDevLA", table.paConnectDevLA);
  resolve(library, "paDisConnectDev", table.paDisConnectDev);
  resolve(library, "paIsConnectDev", table.paIsConnectDev);
  resolve(library, "paGetInfo", table.paGetInfo);
  resolve(library, "paSetInfo", table.paSetInfo);
  resolve(library, "paSelectProtocol", table.paSelectProtocol);
  resolve(library, "paSelectProtocolEx", table.paSelectProtocolEx);
  resolve(library, "paSelectProtocolOC", table.paSelectProtocolOC);
  resolve(library, "paEnableDL_FW", table.paEnableDL_FW);
  resolve(library, "paRun", table.paRun);
  resolve(library, "paStop", table.paStop);
  resolve(library, "paRead", table.paRead);
  resolve(library, "paSendCmd", table.paSendCmd);
  resolve(library, "paQueryDemoModel", table.paQueryDemoModel);
  resolve(library, "paSetDemoModel", table.paSetDemoModel);
  resolve(library, "paSetSampleRate", table.paSetSampleRate);
  resolve(library, "paSetDSOSampleRate", table.paSetDSOSampleRate);
  resolve(library, "paSetTrigIn", table.paSetTrigIn);
  resolve(library, "paSetAutoRef", table.paSetAutoRef);
  resolve(library, "paEnableLAMode", table.paEnableLAMode);
  resolve(library, "paEnablePureLAMode", table.paEnablePureLAMode);
  resolve(library, "paEnableNoPAMode", table.paEnableNoPAMode);
  resolve(library, "paEnableCompress", table.paEnableCompress);
  resolve(library, "paSetTimeOutValue", table.paSetTimeOutValue);
  resolve(library, "paSetBlockSize", table.paSetBlockSize);
  resolve(library, "laGetStatus", table.laGetStatus);
  resolve(library, "laRead", table.laRead);
  resolve(library, "laReadSRAM", table.laReadSRAM);
  resolve(library, "laReadFWInfo", table.laReadFWInfo);
  resolve(library, "laSetTrigPos", table.laSetTrigPos);
  resolve(library, "laSetTrigPosEx", table.laSetTrigPosEx);
  resolve(library, "laRun", table.laRun);
  resolve(library, "laStop", table.laStop);
  resolve(library, "laStopEx", table.laStopEx);
  resolve(library, "laSetTrigState", table.laSetTrigState);
  resolve(library, "laEnableForceTrig", table.laEnableForceTrig);
  resolve(library, "laReadEEPAnalogCabInfo", table.laReadEEPAnalogCabInfo);
  resolve(library, "laReadEEPMS3KCabInfo", table.laReadEEPMS3KCabInfo);
  resolve(library, "laGetChActivity", table.laGetChActivity);
  resolve(library, "paInitReadQueue", table.paInitReadQueue);
  resolve(library, "paCloseReadQueue", table.paCloseReadQueue);
  resolve(library, "paPauseReadQueue", table.paPauseReadQueue);
  resolve(library, "paReadQueueData", table.paReadQueueData);
  resolve(library, "paReadQueueDataCnt", table.paReadQueueDataCnt);
  resolve(library, "paReadQueueClear", table.paReadQueueClear);
  resolve(library, "paSetLAThreshold", table.paSetLAThreshold);
  resolve(library, "paSetLAThresholdEx", table.paSetLAThresholdEx);
  resolve(library, "paSetI2CThreshold", table.paSetI2CThreshold);
  resolve(library, "paEnableExtPin", table.paEnableExtPin);
  resolve(library, "paSelectExtPin", table.paSelectExtPin);
  resolve(library, "paSetChMask", table.paSetChMask);
  resolve(library, "paSetChMaskLo", table.paSetChMaskLo);
  resolve(library, "paSetChMaskHi", table.paSetChMaskHi);
  resolve(library, "paSetPassCnt", table.paSetPassCnt);
  resolve(library, "paSetStateMode", table.paSetStateMode);
  resolve(library, "paSetStateModeEx", table.paSetStateModeEx);
  resolve(library, "paSetChWidth", table.paSetChWidth);
  resolve(library, "paSetDDRParam", table.paSetDDRParam);
  resolve(library, "paSetGTXParam", table.paSetGTXParam);
  resolve(library, "paReadThread", table.paReadThread);
  resolve(library, "paReadThreadStatus", table.paReadThreadStatus);
  resolve(library, "paReadThreadInfo", table.paReadThreadInfo);
  resolve(library, "paSetReadDatUnit", table.paSetReadDatUnit);
  resolve(library, "SetLang", table.SetLang);
  resolve(library, "paSetWatchDog", table.paSetWatchDog);
  resolve(library, "paTuningParam", table.paTuningParam);
  resolve(library, "paSetVoltDetect", table.paSetVoltDetect);
  resolve(library, "paSetFreqOut", table.paSetFreqOut);
  resolve(library, "paSetTrigOutBehavior", table.paSetTrigOutBehavior);
  resolve(library, "paSetGlitchFilter", table.paSetGlitchFilter);
  resolve(library, "paSetSchmittEnable", table.paSetSchmittEnable);
  resolve(library, "paSetTrigDelay", table.paSetTrigDelay);
  resolve(library, "paSetChannelDeskew", table.paSetChannelDeskew);
  resolve(library, "paSystemInfo", table.paSystemInfo);
  resolve(library, "paSetUSBSuspend", table.paSetUSBSuspend);
  resolve(library, "paWrite", table.paWrite);
  resolve(library, "paSetSelI2CPort", table.paSetSelI2CPort);
  resolve(library, "paSetMSOWorkMode", table.paSetMSOWorkMode);
  resolve(library, "laLogInit", table.laLogInit);
  resolve(library, "laLogClose", table.laLogClose);
  resolve(library, "laLogStart", table.laLogStart);
  resolve(library, "laLogStop", table.laLogStop);
  resolve(library, "laLogCancel", table.laLogCancel);
  resolve(library, "laLogGetDiskInfo", table.laLogGetDiskInfo);
  resolve(library, "laLogGetInfo", table.laLogGetInfo);
  resolve(library, "laLogGetError", table.laLogGetError);
  resolve(library, "laLogReadFile", table.laLogReadFile);
  resolve(library, "laLogReadHeader", table.laLogReadHeader);
  resolve(library, "laLogReadUserParam", table.laLogReadUserParam);
  resolve(library, "laLogReadData", table.laLogReadData);
  resolve(library, "laLogSplitFile", table.laLogSplitFile);
  resolve(library, "laLogSplitFileInfo", table.laLogSplitFileInfo);
  resolve(library, "laLogSplitFileRead", table.laLogSplitFileRead);
  resolve(library, "laLogSetSplitBaseSize", table.laLogSetSplitBaseSize);
  resolve(library, "laLogIsCorrupted", table.laLogIsCorrupted);
  resolve(library, "laLogRepair", table.laLogRepair);
  resolve(library, "laLogRepairErrMsg", table.laLogRepairErrMsg);
  resolve(library, "CheckID", table.CheckID);
  resolve(library, "Px_Init", table.Px_Init);
  resolve(library, "Px_Close", table.Px_Close);
  resolve(library, "Px_Read", table.Px_Read);
  resolve(library, "Px_Write", table.Px_Write);
  resolve(library, "Px_SendCommand", table.Px_SendCommand);
  resolve(library, "Px_SendMessage", table.Px_SendMessage);
  resolve(library, "pxDisableEvent", table.pxDisableEvent);
  resolve(library, "pxEnableEvent", table.pxEnableEvent);
  resolve(library, "pxWaitOnEvent", table.pxWaitOnEvent);
  resolve(library, "Px_DequeueEvent", table.Px_DequeueEvent);
  resolve(library, "pxSelectLaSlot", table.pxSelectLaSlot);
  resolve(library, "pxEnableSSD", table.pxEnableSSD);
  resolve(library, "paSetSystemLogCallback", table.paSetSystemLogCallback);
  if (primary) {
    resolve(library, "Init", table.Init);
    resolve(library, "Close", table.Close);
  } else {
    table.Init = nullptr;
    table.Close = nullptr;
  }
}

void DeviceApi::Clear() { table = Table(); }

void* DeviceApi::Entry(int i) {
  switch (i) {
    case 0:
      return untyped(table.paViewerMode);
    case 1:
      return untyped(table.paInit);
    case 2:
      return untyped(table.paInitExt);
    case 3:
      return untyped(table.paClose);
    case 4:
      return untyped(table.paDevQueryCnt);
    case 5:
      return untyped(table.paDevQueryCntReChk);
    case 6:
      return untyped(table.paDevQueryID);
    case 7:
      return untyped(table.paDevGetModelInfo);
    case 8:
      return untyped(table.paIsDevUsed);
    case 9:
      return untyped(table.paConnectDev);
    case 10:
      return untyped(table.paConnectDevLA);
    case 11:
      return untyped(table.paDisConnectDev);
    case 12:
      return untyped(table.paIsConnectDev);
    case 13:
      return untyped(table.paGetInfo);
    case 14:
      return untyped(table.paSetInfo);
    case 15:
      return untyped(table.paSelectProtocol);
    case 16:
      return untyped(table.paSelectProtocolEx);
    case 17:
      return untyped(table.paSelectProtocolOC);
    case 18:
      return untyped(table.paEnableDL_FW);
    case 19:
      return untyped(table.paRun);
    case 20:
      return untyped(table.paStop);
    case 21:
      return untyped(table.paRead);
    case 22:
      return untyped(table.paSendCmd);
    case 23:
      return untyped(table.paQueryDemoModel);
    case 24:
      return untyped(table.paSetDemoModel);
    case 25:
      return untyped(table.paSetSampleRate);
    case 26:
      return untyped(table.paSetDSOSampleRate);
    case 27:
      return untyped(table.paSetTrigIn);
    case 28:
      return untyped(table.paSetAutoRef);
    case 29:
      return untyped(table.paEnableLAMode);
    case 30:
      return untyped(table.paEnablePureLAMode);
    case 31:
      return untyped(table.paEnableNoPAMode);
    case 32:
      return untyped(table.paEnableCompress);
    case 33:
      return untyped(table.paSetTimeOutValue);
    case 34:
      return untyped(table.paSetBlockSize);
    case 35:
      return untyped(table.laGetStatus);
    case 36:
      return untyped(table.laRead);
    case 37:
      return untyped(table.laReadSRAM);
    case 38:
      return untyped(table.laReadFWInfo);
    case 39:
      return untyped(table.laSetTrigPos);
    case 40:
      return untyped(table.laSetTrigPosEx);
    case 41:
      return untyped(table.laRun);
    case 42:
      return untyped(table.laStop);
    case 43:
      return untyped(table.laStopEx);
    case 44:
      return untyped(table.laSetTrigState);
    case 45:
      return untyped(table.laEnableForceTrig);
    case 46:
      return untyped(table.laReadEEPAnalogCabInfo);
    case 47:
      return untyped(table.laReadEEPMS3KCabInfo);
    case 48:
      return untyped(table.laGetChActivity);
    case 49:
      return untyped(table.paInitReadQueue);
    case 50:
      return untyped(table.paCloseReadQueue);
    case 51:
      return untyped(table.paPauseReadQueue);
    case 52:
      return untyped(table.paReadQueueData);
    case 53:
      return untyped(table.paReadQueueDataCnt);
    case 54:
      return untyped(table.paReadQueueClear);
    case 55:
      return untyped(table.paSetLAThreshold);
    case 56:
      return untyped(table.paSetLAThresholdEx);
    case 57:
      return untyped(table.paSetI2CThreshold);
    case 58:
      return untyped(table.paEnableExtPin);
    case 59:
      return untyped(table.paSelectExtPin);
    case 60:
      return untyped(table.paSetChMask);
    case 61:
      return untyped(table.paSetChMaskLo);
    case 62:
      return untyped(table.paSetChMaskHi);
    case 63:
      return untyped(table.paSetPassCnt);
    case 64:
      return untyped(table.paSetStateMode);
    case 65:
      return untyped(table.paSetStateModeEx);
    case 66:
      return untyped(table.paSetChWidth);
    case 67:
      return untyped(table.paSetDDRParam);
    case 68:
      return untyped(table.paSetGTXParam);
    case 69:
      return untyped(table.paReadThread);
    case 70:
      return untyped(table.paReadThreadStatus);
    case 71:
      return untyped(table.paReadThreadInfo);
    case 72:
      return untyped(table.paSetReadDatUnit);
    case 73:
      return untyped(table.SetLang);
    case 74:
      return untyped(table.paSetWatchDog);
    case 75:
      return untyped(table.paTuningParam);
    case 76:
      return untyped(table.paSetVoltDetect);
    case 77:
      return untyped(table.paSetFreqOut);
    case 78:
      return untyped(table.paSetTrigOutBehavior);
    case 79:
      return untyped(table.paSetGlitchFilter);
    case 80:
      return untyped(table.paSetSchmittEnable);
    case 81:
      return untyped(table.paSetTrigDelay);
    case 82:
      return untyped(table.paSetChannelDeskew);
    case 83:
      return untyped(table.paSystemInfo);
    case 84:
      return untyped(table.paSetUSBSuspend);
    case 85:
      return untyped(table.paWrite);
    case 86:
      return untyped(table.paSetSelI2CPort);
    case 87:
      return untyped(table.paSetMSOWorkMode);
    case 88:
      return untyped(table.laLogInit);
    case 89:
      return untyped(table.laLogClose);
    case 90:
      return untyped(table.laLogStart);
    case 91:
      return untyped(table.laLogStop);
    case 92:
      return untyped(table.laLogCancel);
    case 93:
      return untyped(table.laLogGetDiskInfo);
    case 94:
      return untyped(table.laLogGetInfo);
    case 95:
      return untyped(table.laLogGetError);
    case 96:
      return untyped(table.laLogReadFile);
    case 97:
      return untyped(table.laLogReadHeader);
    case 98:
      return untyped(table.laLogReadUserParam);
    case 99:
      return untyped(table.laLogReadData);
    case 100:
      return untyped(table.laLogSplitFile);
    case 101:
      return untyped(table.laLogSplitFileInfo);
    case 102:
      return untyped(table.laLogSplitFileRead);
    case 103:
      return untyped(table.laLogSetSplitBaseSize);
    case 104:
      return untyped(table.laLogIsCorrupted);
    case 105:
      return untyped(table.laLogRepair);
    case 106:
      return untyped(table.laLogRepairErrMsg);
    case 107:
      return untyped(table.CheckID);
    case 108:
      return untyped(table.Px_Init);
    case 109:
      return untyped(table.Px_Close);
    case 110:
      return untyped(table.Px_Read);
    case 111:
      return untyped(table.Px_Write);
    case 112:
      return untyped(table.Px_SendCommand);
    case 113:
      return untyped(table.Px_SendMessage);
    case 114:
      return untyped(table.pxDisableEvent);
    case 115:
      return untyped(table.pxEnableEvent);
    case 116:
      return untyped(table.pxWaitOnEvent);
    case 117:
      return untyped(table.Px_DequeueEvent);
    case 118:
      return untyped(table.pxSelectLaSlot);
    case 119:
      return untyped(table.pxEnableSSD);
    case 120:
      return untyped(table.paSetSystemLogCallback);
    case 121:
      return untyped(table.Init);
    case 122:
      return untyped(table.Close);
    default:
      return nullptr;
  }
}

bool DeviceApi::paIsDevUsed(int32_t slot) { return table.paIsDevUsed ? table.paIsDevUsed(slot) : false; }

int32_t DeviceApi::paIsConnectDev(int32_t slot) {
  return table.paIsConnectDev ? table.paIsConnectDev(slot) : 0;
}

bool DeviceApi::paGetInfo(int32_t slot, int32_t item, void* buffer) {
  return table.paGetInfo ? table.paGetInfo(slot, item, buffer) : false;
}

bool DeviceApi::paSetInfo(int32_t slot, int32_t item, void* value) {
  return table.paSetInfo ? table.paSetInfo(slot, item, value) : false;
}

bool DeviceApi::paEnableDL_FW(bool enable) {
  return table.paEnableDL_FW ? table.paEnableDL_FW(enable) : false;
}

bool DeviceApi::paRun(int32_t slot) { return table.paRun ? table.paRun(slot) : false; }

bool DeviceApi::paStop(int32_t slot) { return table.paStop ? table.paStop(slot) : false; }

bool DeviceApi::paSendCmd(int32_t slot, int32_t type, void* data, int32_t length) {
  return table.paSendCmd ? table.paSendCmd(slot, type, data, length) : false;
}

bool DeviceApi::paSetSampleRate(int32_t slot, uint64_t rate) {
  return table.paSetSampleRate ? table.paSetSampleRate(slot, rate) : false;
}

bool DeviceApi::paSetTrigIn(int32_t slot, bool enable) {
  return table.paSetTrigIn ? table.paSetTrigIn(slot, enable) : false;
}

bool DeviceApi::paSetAutoRef(int32_t slot, int32_t value) {
  return table.paSetAutoRef ? table.paSetAutoRef(slot, value) : false;
}

bool DeviceApi::paEnableLAMode(int32_t slot, bool enable) {
  return table.paEnableLAMode ? table.paEnableLAMode(slot, enable) : false;
}

bool DeviceApi::paEnablePureLAMode(int32_t slot, bool enable) {
  return table.paEnablePureLAMode ? table.paEnablePureLAMode(slot, enable) : false;
}

bool DeviceApi::paEnableNoPAMode(int32_t slot, bool enable) {
  return table.paEnableNoPAMode ? table.paEnableNoPAMode(slot, enable) : false;
}

bool DeviceApi::paSetTimeOutValue(int32_t slot, int32_t value) {
  return table.paSetTimeOutValue ? table.paSetTimeOutValue(slot, value) : false;
}

bool DeviceApi::paSetBlockSize(int32_t slot, int32_t size) {
  return table.paSetBlockSize ? table.paSetBlockSize(slot, size) : false;
}

int32_t DeviceApi::laRead(int32_t slot, uint32_t* buffer, int32_t bytes) {
  return table.laRead ? table.laRead(slot, buffer, bytes) : 0;
}

int32_t DeviceApi::laReadFWInfo(int32_t slot, void* buffer, int32_t size) {
  return table.laReadFWInfo ? table.laReadFWInfo(slot, buffer, size) : 0;
}

bool DeviceApi::laSetTrigPos(int32_t slot, int32_t memoryMiB, uint32_t preTriggerPercent) {
  return table.laSetTrigPos ? table.laSetTrigPos(slot, memoryMiB, preTriggerPercent) : false;
}

bool DeviceApi::laRun(int32_t slot) { return table.laRun ? table.laRun(slot) : false; }

bool DeviceApi::laStop(int32_t slot) { return table.laStop ? table.laStop(slot) : false; }

bool DeviceApi::laSetTrigState(int32_t slot, int32_t state) {
  return table.laSetTrigState ? table.laSetTrigState(slot, state) : false;
}

bool DeviceApi::laGetChActivity(int32_t slot, void* buffer, int32_t channels) {
  return table.laGetChActivity ? table.laGetChActivity(slot, buffer, channels) : false;
}

bool DeviceApi::paInitReadQueue(int32_t slot, int32_t sizeKiB, int32_t unused) {
  return table.paInitReadQueue ? table.paInitReadQueue(slot, sizeKiB, unused) : false;
}

void DeviceApi::paCloseReadQueue(int32_t slot) {
  if (table.paCloseReadQueue) table.paCloseReadQueue(slot);
}

void DeviceApi::paPauseReadQueue(int32_t slot, bool pause) {
  if (table.paPauseReadQueue) table.paPauseReadQueue(slot, pause);
}

bool DeviceApi::paReadQueueData(int32_t slot, uint32_t** data, int32_t* length) {
  return table.paReadQueueData ? table.paReadQueueData(slot, data, length) : false;
}

int32_t DeviceApi::paReadQueueDataCnt(int32_t slot) {
  return table.paReadQueueDataCnt ? table.paReadQueueDataCnt(slot) : 0;
}

bool DeviceApi::paSetLAThresholdEx(int32_t slot, int32_t millivolts, uint32_t pod) {
  return table.paSetLAThresholdEx ? table.paSetLAThresholdEx(slot, millivolts, pod) : false;
}

bool DeviceApi::paEnableExtPin(int32_t slot, bool enable) {
  return table.paEnableExtPin ? table.paEnableExtPin(slot, enable) : false;
}

bool DeviceApi::paSetChMaskLo(int32_t slot, uint64_t mask) {
  return table.paSetChMaskLo ? table.paSetChMaskLo(slot, mask) : false;
}

bool DeviceApi::paSetChMaskHi(int32_t slot, uint64_t mask) {
  return table.paSetChMaskHi ? table.paSetChMaskHi(slot, mask) : false;
}

bool DeviceApi::paSetPassCnt(int32_t slot, uint32_t count) {
  return table.paSetPassCnt ? table.paSetPassCnt(slot, count) : false;
}

bool DeviceApi::paSetStateMode(int32_t slot, bool clock, bool edge) {
  return table.paSetStateMode ? table.paSetStateMode(slot, clock, edge) : false;
}

bool DeviceApi::paSetStateModeEx(int32_t slot, bool clock, uint64_t value) {
  return table.paSetStateModeEx ? table.paSetStateModeEx(slot, clock, value) : false;
}

bool DeviceApi::paSetChWidth(int32_t slot, int32_t width) {
  return table.paSetChWidth ? table.paSetChWidth(slot, width) : false;
}

bool DeviceApi::paSetDDRParam(int32_t slot, uint32_t item, uint64_t value) {
  return table.paSetDDRParam ? table.paSetDDRParam(slot, item, value) : false;
}

uint64_t DeviceApi::paReadThread(int32_t slot, void* buffer, uint64_t bytes, bool minimalPreTrigger,
                                 int32_t preTriggerPercent) {
  return table.paReadThread ? table.paReadThread(slot, buffer, bytes, minimalPreTrigger, preTriggerPercent)
                            : 0;
}

int32_t DeviceApi::paReadThreadStatus(int32_t slot, uint64_t* keptBytes) {
  return table.paReadThreadStatus ? table.paReadThreadStatus(slot, keptBytes) : 0;
}

uint64_t DeviceApi::paReadThreadInfo(int32_t slot, uint64_t* start, uint64_t* write, uint64_t* trigger) {
  return table.paReadThreadInfo ? table.paReadThreadInfo(slot, start, write, trigger) : 0;
}

void DeviceApi::SetLang(int32_t language) {
  if (table.SetLang) table.SetLang(language);
}

bool DeviceApi::paSetWatchDog(int32_t slot, int32_t value) {
  return table.paSetWatchDog ? table.paSetWatchDog(slot, value) : false;
}

bool DeviceApi::paTuningParam(int32_t slot, int32_t item, uint64_t value) {
  return table.paTuningParam ? table.paTuningParam(slot, item, value) : false;
}

bool DeviceApi::paSetVoltDetect(int32_t slot, bool enable) {
  return table.paSetVoltDetect ? table.paSetVoltDetect(slot, enable) : false;
}

bool DeviceApi::paSetFreqOut(int32_t slot, bool enable) {
  return table.paSetFreqOut ? table.paSetFreqOut(slot, enable) : false;
}

bool DeviceApi::paSetTrigOutBehavior(int32_t slot, bool level, uint32_t value) {
  return table.paSetTrigOutBehavior ? table.paSetTrigOutBehavior(slot, level, value) : false;
}

bool DeviceApi::paSetGlitchFilter(int32_t slot, uint64_t mask, int32_t a, int32_t b) {
  return table.paSetGlitchFilter ? table.paSetGlitchFilter(slot, mask, a, b) : false;
}

bool DeviceApi::paSetSchmittEnable(int32_t slot, bool enable) {
  return table.paSetSchmittEnable ? table.paSetSchmittEnable(slot, enable) : false;
}

bool DeviceApi::paSetTrigDelay(int32_t slot, uint32_t delay) {
  return table.paSetTrigDelay ? table.paSetTrigDelay(slot, delay) : false;
}

bool DeviceApi::paSetChannelDeskew(int32_t slot, uint64_t channel, uint32_t delay) {
  return table.paSetChannelDeskew ? table.paSetChannelDeskew(slot, channel, delay) : false;
}

bool DeviceApi::laLogInit(int32_t slot) { return table.laLogInit ? table.laLogInit(slot) : false; }

bool DeviceApi::laLogClose(int32_t slot) { return table.laLogClose ? table.laLogClose(slot) : false; }

bool DeviceApi::laLogStart(int32_t slot, const char* folder, const void* parameters, int32_t length,
                           char* path, int32_t pathSize, uint64_t splitSize) {
  return table.laLogStart ? table.laLogStart(slot, folder, parameters, length, path, pathSize, splitSize)
                          : false;
}

bool DeviceApi::laLogStop(int32_t slot) { return table.laLogStop ? table.laLogStop(slot) : false; }

bool DeviceApi::laLogCancel(int32_t slot) { return table.laLogCancel ? table.laLogCancel(slot) : false; }

int32_t DeviceApi::laLogGetInfo(int32_t slot, void* header) {
  return table.laLogGetInfo ? table.laLogGetInfo(slot, header) : 0;
}

int32_t DeviceApi::laLogGetError(int32_t slot) { return table.laLogGetError ? table.laLogGetError(slot) : 0; }

bool DeviceApi::laLogReadFile(const char* path) {
  return table.laLogReadFile ? table.laLogReadFile(path) : false;
}

int32_t DeviceApi::laLogReadHeader(void* header, int32_t size) {
  return table.laLogReadHeader ? table.laLogReadHeader(header, size) : 0;
}

int32_t DeviceApi::laLogReadUserParam(void* buffer, int32_t size) {
  return table.laLogReadUserParam ? table.laLogReadUserParam(buffer, size) : 0;
}

int32_t DeviceApi::laLogReadData(void* buffer, int32_t bytes) {
  return table.laLogReadData ? table.laLogReadData(buffer, bytes) : 0;
}

int64_t DeviceApi::laLogSplitFile(const char* source, const char* target, int32_t section) {
  return table.laLogSplitFile ? table.laLogSplitFile(source, target, section) : 0;
}

bool DeviceApi::laLogSplitFileInfo(const char* path, int32_t section, void* out) {
  return table.laLogSplitFileInfo ? table.laLogSplitFileInfo(path, section, out) : false;
}

bool DeviceApi::laLogSplitFileRead(const char* path, int32_t section, void* out, int32_t bytes) {
  return table.laLogSplitFileRead ? table.laLogSplitFileRead(path, section, out, bytes) : false;
}

bool DeviceApi::laLogSetSplitBaseSize(int32_t size) {
  return table.laLogSetSplitBaseSize ? table.laLogSetSplitBaseSize(size) : false;
}

int32_t DeviceApi::laLogIsCorrupted(const char* path) {
  return table.laLogIsCorrupted ? table.laLogIsCorrupted(path) : 0;
}

bool DeviceApi::laLogRepair(const char* path) { return table.laLogRepair ? table.laLogRepair(path) : false; }

int32_t DeviceApi::laLogRepairErrMsg(char* text, int32_t size) {
  return table.laLogRepairErrMsg ? table.laLogRepairErrMsg(text, size) : 0;
}

bool DeviceApi::CheckID(uint32_t id) { return table.CheckID ? table.CheckID(id) : true; }
