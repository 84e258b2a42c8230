#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

struct cLaRun;
class cParamHolder;
class cPktDevBinding;
struct FwPackLibrary;

// The per-device controller. This frame carries what the root object and
// the connection exports need: the device's index, holder, binding and
// pack, its enumeration record, the offline flag and the demonstration
// model; the command, firmware and capture paths build on it.
class cMainCtrl {
 public:
  static constexpr size_t kDeviceRecordSize = 304;
  static constexpr uint32_t kNoFirmware = 0x80000000;

  cMainCtrl(uint32_t deviceIndex, cParamHolder* holder, cPktDevBinding* binding, FwPackLibrary* pack);
  ~cMainCtrl();

  // LA run control, capture reader and logger of the device.
  cLaRun& LaRun() { return *laRun_; }

  uint32_t DeviceIndex() const { return deviceIndex_; }
  cParamHolder* Holder() const { return holder_; }
  cPktDevBinding* Binding() const { return binding_; }
  FwPackLibrary* Pack() const { return pack_; }

  void SetDeviceRecord(const uint8_t* record);
  const std::array<uint8_t, kDeviceRecordSize>& DeviceRecord() const { return deviceRecord_; }

  // Opens the device in the connect mode; an offline controller has no
  // device to open.
  bool Connect(int mode);
  bool Disconnect();
  bool IsConnected() const { return connected_; }
  bool IsOffline() const { return offline_; }

  bool SetDemoModel(int model, int variant);
  int DemoModel() const { return demoModel_; }

  // Forgets the current firmware so that the next selection downloads.
  void ResetFWCode() { currentFirmware_ = kNoFirmware; }
  uint32_t CurrentFirmware() const { return currentFirmware_; }
  void ClearMaskHalf() { maskHalf_ = false; }
  void SetMaskHalf(bool on) { maskHalf_ = on; }
  bool MaskHalf() const { return maskHalf_; }
  // Protocol selection: makes the firmware of the id current. Until the
  // firmware change is linked in, the id is only recorded.
  bool SelectFWCode(uint32_t id, bool recordOnly) {
    (void)recordOnly;
    currentFirmware_ = id;
    return true;
  }

 private:
  uint32_t deviceIndex_;
  cParamHolder* holder_;
  cPktDevBinding* binding_;
  FwPackLibrary* pack_;
  std::array<uint8_t, kDeviceRecordSize> deviceRecord_{};
  bool offline_ = true;
  bool connected_ = false;
  bool maskHalf_ = false;
  int connectMode_ = 1;
  int demoModel_ = 0;
  int demoVariant_ = 0;
  uint32_t currentFirmware_ = kNoFirmware;
  std::unique_ptr<cLaRun> laRun_;
};
