#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class cPktDevLibrary;

// The run library's binding of the packet-device library: the root object
// and every device controller reach the analyzers only through it. Besides
// passing calls on, it keeps the device count, per device the checksum and
// length of the FPGA image this process last loaded (so the same image is
// not sent twice), and the last USB link type. Every operation answers its
// not-loaded value when the library is missing. No lock of its own: the
// controllers call it under their device lock.
class cPktDevBinding {
 public:
  static constexpr int32_t kDefaultUsbType = 2;

  explicit cPktDevBinding(int familyType);
  ~cPktDevBinding();
  cPktDevBinding(const cPktDevBinding&) = delete;
  cPktDevBinding& operator=(const cPktDevBinding&) = delete;

  bool IsLoaded() const;

  int32_t RefreshDeviceCount();
  int32_t DeviceCount() const { return deviceCount_; }
  // Fills the SharedDeviceBlockV1 image of the enumerated devices.
  bool GetDeviceInfo(uint8_t* buffer, size_t bytes);
  int32_t GetRegisteredFamily();

  bool OpenDevice(uint32_t index);
  bool CloseDevice(uint32_t index);
  bool IsConnected(uint32_t index);
  int32_t GetUSBType(uint32_t index);
  int32_t UsbLinkType() const { return usbType_; }
  bool GetSerialText(uint32_t index, QString* text);
  bool LoadImage(uint32_t index, const uint8_t* image, int32_t length, bool force, bool* transferred);
  bool SetTestMode(uint32_t index, bool flag);
  bool SetTestCode(uint32_t index, int32_t code, int32_t value);
  bool SetWaitTimeOut(uint32_t index, int32_t milliseconds);
  bool ClearLeakData(uint32_t index);
  void SetMasterEnd(uint32_t index);
  bool ReadData(uint32_t index, uint8_t* buffer, int32_t* length);
  bool WriteData(uint32_t index, const uint8_t* words, int32_t count);
  bool RW_TCA(uint32_t index, uint8_t* data, int32_t length, int32_t port, int32_t timeOut,
              int32_t direction);
  bool WriteToCtrlEndPoint(uint32_t index, uint8_t request, uint16_t value, uint16_t index2, uint8_t* data,
                           int32_t length);
  bool ReadFromCtrlEndPoint(uint32_t index, uint8_t request, uint16_t value, uint16_t index2, uint8_t* data,
                            int32_t* length);
  // The EEPROM byte address travels in the upper 16 bits of the address word.
  bool ReadEeprom(uint32_t index, int32_t addressWord, uint8_t* buffer, int32_t length, bool enabled);

  bool HasPacketCommands() const;
  // The bound entry points themselves, for the packet command channel;
  // null while the library is not loaded.
  const cPktDevLibrary* Library() const { return IsLoaded() ? loader_.get() : nullptr; }
  int32_t SendPktCmd(uint32_t index, uint32_t command, const void* data, size_t dataSize, uint32_t* status,
                     void* response, size_t* responseSize, int32_t timeOutMs);
  bool IsPktResponsePending(uint32_t index, int32_t serial);
  bool CancelPktResponse(uint32_t index, int32_t serial);
  int32_t WaitForPktResponse(uint32_t index, const int32_t* serials, size_t count, int32_t timeOutMs);
  int32_t DequeueEvent(uint32_t index, uint32_t* topics, void* payload, uint32_t* payloadLength,
                       int32_t timeOutMs);

  // The 32-bit wrapping sum of 0xAA55AA55 and the image's whole
  // little-endian words.
  static uint32_t ImageChecksum(const uint8_t* image, int32_t length);

 private:
  bool ConnectCall(uint32_t index, bool connect);

  std::unique_ptr<cPktDevLibrary> loader_;
  std::array<uint8_t, 128> reserved_{};
  std::vector<int32_t> imageChecksums_;
  int32_t deviceCount_ = 0;
  std::vector<int32_t> imageLengths_;
  int32_t usbType_ = kDefaultUsbType;
};
