#pragma once

#include <cstddef>
#include <cstdint>

// libZqPktDevice64: the packet device library. It loads the USB manager
// (libZqUSBMng64.so beside the program or beside this library), offers its
// entry points again under the same names, keeps its own device list with
// device ids, and adds the packet device's entry points. Device arguments
// take a device id (ConnectDev's result) or a USB index.
#define ZQPKT_EXPORT extern "C" __attribute__((visibility("default")))

typedef void (*ZqPktLogCallback)(unsigned level, const char* text, unsigned callSite);

ZQPKT_EXPORT bool Init();
ZQPKT_EXPORT bool Deinit();
ZQPKT_EXPORT bool InitUSBMng();
ZQPKT_EXPORT bool CloseUSBMng();
ZQPKT_EXPORT uint32_t ConnectDev(int32_t usbIndex, bool connect);
ZQPKT_EXPORT bool IsConnect(int32_t device);
ZQPKT_EXPORT int GetDeviceCnt();
ZQPKT_EXPORT int GetDeviceInfo(void* record);
ZQPKT_EXPORT bool RegProductID(int32_t productId);
ZQPKT_EXPORT int GetRegProductID();
ZQPKT_EXPORT int32_t GetModelID(int32_t usbIndex);
ZQPKT_EXPORT int32_t GetTestCode(int32_t device, int32_t code, void* data);
ZQPKT_EXPORT bool SetTestCode(int32_t device, int32_t code, void* data);
ZQPKT_EXPORT int GetUSBType(int32_t device);
ZQPKT_EXPORT bool WriteCmd(int32_t device, int32_t command, int32_t value);
ZQPKT_EXPORT bool RW_TCA(int32_t device, void* data, int32_t length, uint8_t port, int32_t value,
                         int32_t write);
ZQPKT_EXPORT bool WriteToCtrlEndPoint(int32_t device, uint8_t request, uint16_t value, uint16_t index,
                                      void* data, int32_t length);
ZQPKT_EXPORT bool ReadFromCtrlEndPoint(int32_t device, uint8_t request, uint16_t value, uint16_t index,
                                       void* data, int32_t* length);
ZQPKT_EXPORT bool SetFPGAMasterEnd(int32_t device);
ZQPKT_EXPORT void SetSystemLogCallback(ZqPktLogCallback callback);
ZQPKT_EXPORT bool WriteData(int32_t device, const void* data, int32_t length);
ZQPKT_EXPORT bool ReadData(int32_t device, void* buffer, int32_t* length);
ZQPKT_EXPORT bool ReadEeprom(int32_t device, int32_t address, void* buffer, int32_t length);
ZQPKT_EXPORT bool ReadEepromEx(int32_t device, void* record);
ZQPKT_EXPORT bool WriteEeprom(int32_t device, int32_t address, const void* data, int32_t length);
ZQPKT_EXPORT void ClearLeakData(int32_t device);
ZQPKT_EXPORT void SetWaitTimeOut(int32_t device, int32_t milliseconds);
ZQPKT_EXPORT bool LoadFpgaFw(int32_t device, const void* image, int32_t size);
ZQPKT_EXPORT int32_t SendPktCmd(int32_t device, uint32_t commandId, const void* commandData,
                                size_t commandDataSize, uint32_t* status, void* responseData,
                                size_t* responseDataSize, int32_t timeoutMs);
ZQPKT_EXPORT int32_t WaitForPktResponse(int32_t device, const int32_t* serials, size_t count,
                                        int32_t timeoutMs);
ZQPKT_EXPORT bool IsPktResponsePending(int32_t device, int32_t serial);
ZQPKT_EXPORT bool CancelPktResponse(int32_t device, int32_t serial);
ZQPKT_EXPORT int32_t DequeueEvent(int32_t device, uint32_t topics[3], void* payload, uint32_t* payloadLength,
                                  int32_t timeoutMs);
