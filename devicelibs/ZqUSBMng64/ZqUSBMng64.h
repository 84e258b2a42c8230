#pragma once

#include <cstdint>

// libZqUSBMng64: the USB manager. Finds the analyzers, keeps the device
// table shared by every process of the user, and moves data, commands,
// control requests, boot-memory contents and FPGA images. Device indexes are
// positions in this process's device list (GetDeviceCnt).
#define ZQUSB_EXPORT extern "C" __attribute__((visibility("default")))

typedef void (*ZqSystemLogCallback)(unsigned level, const char* text, unsigned callSite);

ZQUSB_EXPORT bool InitUSBMng();
ZQUSB_EXPORT bool CloseUSBMng();
ZQUSB_EXPORT bool ConnectDev(int index, bool connect);
ZQUSB_EXPORT int GetDeviceCnt();
ZQUSB_EXPORT int GetDeviceInfo(void* buffer20368);
ZQUSB_EXPORT int GetProcessIDCnt();
ZQUSB_EXPORT bool RegProductID(int familyKey);
ZQUSB_EXPORT int GetRegProductID();
ZQUSB_EXPORT int GetUSBType(int index);
ZQUSB_EXPORT bool IsConnect(int index);
ZQUSB_EXPORT bool ReadData(int index, void* buffer, int32_t* length);
ZQUSB_EXPORT bool WriteData(int index, const void* buffer, int32_t length);
ZQUSB_EXPORT bool WriteCmd(int index, int32_t command, int32_t value);
ZQUSB_EXPORT void ClearLeakData(int index);
ZQUSB_EXPORT int SetWaitTimeOut(int index, int32_t milliseconds);
ZQUSB_EXPORT bool ReadFromCtrlEndPoint(int index, int request, int value, int indexWord, void* buffer,
                                       int32_t* length);
ZQUSB_EXPORT bool WriteToCtrlEndPoint(int index, int request, int value, int indexWord, void* buffer,
                                      int32_t length);
ZQUSB_EXPORT bool ReadEeprom(int index, int32_t address, void* buffer, int32_t length);
ZQUSB_EXPORT bool ReadEepromEx(int index, void* block188);
ZQUSB_EXPORT bool WriteEeprom(int index, int32_t address, const void* buffer, int32_t length);
ZQUSB_EXPORT bool LoadFpgaFw(int index, const void* image, int32_t length);
ZQUSB_EXPORT bool SetFPGAMasterEnd(int index);
ZQUSB_EXPORT bool RW_TCA(int index, void* buffer, int32_t length, int32_t port, int32_t value, int32_t write);
ZQUSB_EXPORT int GetTestCode(int index, int type, void* data);
ZQUSB_EXPORT bool SetTestCode(int index, int type, void* data);
ZQUSB_EXPORT void SetSystemLogCallback(ZqSystemLogCallback callback);
